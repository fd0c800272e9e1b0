#pragma once

#include "platform/DrawCellState.h"
#include "platform/FileDialog.h"
#include "table/TableDocument.h"
#include "ui/DocumentCells.h"
#include "ui/FormLayout.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace quorvel {

namespace platform {
class Panel;
class StringGrid;
} // namespace platform

// The main window: the grid that shows the table, the bottom panel with the mask and its
// buttons, and the menu. The controls carry the names the form gives them (MyGrid, Edit1,
// ...), both as members and as object names. The handlers catch nothing: an error ends
// the command and reaches the application's error box.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The box Help > About shows modally; not owned. Without one the item does nothing.
    void setAboutBox(QDialog* box) { m_aboutBox = box; }

    // The lines of the open table (the text buffer); never shown.
    const TextBuffer& MyEdit() const { return m_document.MyEdit(); }
    // How much the window's places and sizes were scaled for its font.
    double layoutScale() const { return m_layout.scale(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenu();
    void placeLabel1();

    void FormCreate();
    void OpenO1Click();
    void SaveS1Click();
    void SaveAs1Click();
    void ExitX1Click();
    void Calc1Click();
    void Copy1Click();
    void CalcQuorvel1Click();
    void CopyQuorvel1Click();
    void EditLvlTypestxt1Click();
    void CheckBox1Click();
    void Me1Click();
    void About1Click();
    void MyGridDrawCell(QPainter& canvas, int col, int row, const QRect& rect,
                        platform::DrawCellState state);

    TableDocument m_document;
    DocumentCells m_cells{m_document.MyGrid()};
    FormLayout m_layout;
    platform::FileDialog Open1{platform::FileDialog::Kind::Open};
    platform::FileDialog Save1{platform::FileDialog::Kind::Save};
    QPointer<QDialog> m_aboutBox;

    // Owned by the window through their parents.
    platform::StringGrid* MyGrid = nullptr;
    platform::Panel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Calc1 = nullptr;
    QPushButton* Copy1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
};

} // namespace quorvel

#pragma once

#include "platform/FileDialog.h"
#include "platform/FileDropFilter.h"
#include "platform/WindowPlacement.h"
#include "platform/grid/DrawCellState.h"
#include "table/TableDocument.h"
#include "ui/DocumentCells.h"
#include "ui/FormLayout.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <string>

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

    // Opens path as File > Open does when its dialog confirms that name: the caption, the
    // grid and, when the load fails, the error box with the caption left at "Calc
    // Quorvel". It runs as a command of its own once the current event is done: for a
    // table named on the command line or dropped on the window. The path is the
    // system's (see platform/FilePath.h): exactly that file opens, and Save writes it.
    void openFileLater(const std::string& path);

    // How much the window's places and sizes were scaled for its font.
    double layoutScale() const { return m_layout.scale(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenu();
    void placeLabel1();
    void openFile(const std::string& path);
    // Open's two halves: path into the text buffer and the opened file name, then the
    // caption and the grid from them.
    void loadTable(const std::string& path);
    void showTable();

    // The window.
    void FormCreate();
    // File menu.
    void OpenO1Click();
    void SaveS1Click();
    void SaveAs1Click();
    void ExitX1Click();
    // Edit menu.
    void CalcQuorvel1Click();
    void CopyQuorvel1Click();
    void EditLvlTypestxt1Click();
    // Help menu.
    void Me1Click();
    void About1Click();
    // The grid.
    void MyGridDrawCell(QPainter& canvas, int col, int row, const QRect& rect,
                        platform::DrawCellState state);
    // The controls of Panel1.
    void Calc1Click();
    void Copy1Click();
    void CheckBox1Click();

    TableDocument m_document;                   // the open table: lines, path and cells
    DocumentCells m_cells{m_document.MyGrid()}; // lets MyGrid show and edit those cells
    FormLayout m_layout;                        // the scale from the stored layout to this font
    platform::WindowPlacement m_placement;      // the stored place, kept on the screen
    platform::FileDropFilter m_drops;           // a table dropped on the window opens
    platform::FileDialog Open1{platform::FileDialog::Kind::Open}; // File > Open's dialog
    platform::FileDialog Save1{platform::FileDialog::Kind::Save}; // File > Save As's dialog
    QPointer<QDialog> m_aboutBox;                                 // what Help > About shows

    // Owned by the window through their parents.
    platform::StringGrid* MyGrid = nullptr; // the table's first 39 lines, a field a cell
    platform::Panel* Panel1 = nullptr;      // the strip along the bottom under the grid
    QLabel* Label1 = nullptr;               // "Quorvel", the caption of Edit1
    QLineEdit* Edit1 = nullptr;             // the current row's mask in decimal, or typed text
    QPushButton* Calc1 = nullptr;           // "Calc Quorvel": the current row's mask into Edit1
    QPushButton* Copy1 = nullptr;           // "Copy Quorvel": Edit1's text to the clipboard
    QCheckBox* CheckBox1 = nullptr;         // "Lock Column 1 ?": column 1 stays in view
};

} // namespace quorvel

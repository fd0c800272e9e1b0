#pragma once

#include "ui/FormLayout.h"

#include <QDialog>
#include <QPoint>
#include <optional>

class QLabel;
class QPushButton;

namespace quorvel::platform {
class JpegPicture;
class Panel;
} // namespace quorvel::platform

namespace quorvel {

// The About box: the program's name, version and a one-line usage hint beside its picture.
// It is made once, hidden, right after the main window and only ever hidden again when
// closed, so every Help > About shows the same dialog. Esc does nothing (there is no
// cancel button); OK, Enter, Space, the close box and Alt+F4 close it.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The layout was made where a line of the dialog's font is 13 pixels high; every
    // place and size is multiplied by this when the box is created.
    const FormLayout& formLayout() const { return m_layout; }

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeLabel(QLabel* label, int left, int top);
    QPoint centredPosition();

    FormLayout m_layout{1.0};
    // The controls, named as on the form, owned by the box through their parents.
    platform::Panel* Panel1 = nullptr;            // the bevelled frame round picture and text
    platform::JpegPicture* ProgramIcon = nullptr; // the portrait picture, stretched to its box
    QLabel* ProductName = nullptr;                // "Quorvel Calc"
    QLabel* Version = nullptr;                    // "Version 2.0Alpha"
    QLabel* Comments = nullptr;                   // the one-sentence usage hint, wrapped
    QPushButton* OKButton = nullptr;              // the default button, closes the box
    // Where the box stood when it was last hidden; empty until the first showing ends.
    std::optional<QPoint> m_lastPosition;
};

} // namespace quorvel

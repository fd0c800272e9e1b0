#include "ui/Unit2.h"

#include "platform/JpegPicture.h"
#include "platform/Panel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace quorvel {

namespace {

constexpr Qt::WindowFlags dialogFrame = Qt::Dialog | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                        Qt::MSWindowsFixedSizeDialogHint;

QFont pixelFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, dialogFrame) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    m_layout = FormLayout(font());
    setFixedSize(m_layout.scaled(QSize(298, 213)));

    m_Panel1 = new platform::Panel(this);
    m_Panel1->setObjectName(QStringLiteral("Panel1"));
    m_Panel1->setGeometry(m_layout.scaled(QRect(8, 8, 281, 161)));
    m_Panel1->setBevelOuter(platform::Panel::Bevel::Lowered);
    m_Panel1->setBevelInner(platform::Panel::Bevel::Raised);

    m_ProgramIcon = new platform::JpegPicture(m_Panel1);
    m_ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    m_ProgramIcon->setGeometry(m_layout.scaled(QRect(8, 8, 81, 137)));
    m_ProgramIcon->loadFromResource(QStringLiteral(":/about.jpg"));

    const QFont title = pixelFont(QStringLiteral("Comic Sans MS"), 16);
    m_ProductName = new QLabel(QStringLiteral("Quorvel Calc"), m_Panel1);
    m_ProductName->setObjectName(QStringLiteral("ProductName"));
    m_ProductName->setFont(title);
    placeLabel(m_ProductName, 120, 8);

    m_Version = new QLabel(QStringLiteral("Version 2.0Alpha"), m_Panel1);
    m_Version->setObjectName(QStringLiteral("Version"));
    m_Version->setFont(title);
    placeLabel(m_Version, 112, 32);

    m_Comments = new QLabel(QStringLiteral("Just move the cursor to a field and press Calc "
                                           "Quorvel, and you  will got the Quorvel easily"),
                            m_Panel1);
    m_Comments->setObjectName(QStringLiteral("Comments"));
    m_Comments->setFont(pixelFont(QStringLiteral("Comic Sans MS"), 13));
    m_Comments->setTextFormat(Qt::PlainText);
    m_Comments->setWordWrap(true);
    m_Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A wrapping label keeps its width and grows to the height of its lines.
    const int commentsWidth = m_layout.scaled(153);
    m_Comments->setGeometry(m_layout.scaled(104), m_layout.scaled(56), commentsWidth,
                            m_Comments->heightForWidth(commentsWidth));

    m_OKButton = new QPushButton(QStringLiteral("OK"), this);
    m_OKButton->setObjectName(QStringLiteral("OKButton"));
    m_OKButton->setGeometry(m_layout.scaled(QRect(111, 180, 75, 25)));
    m_OKButton->setDefault(true);
    connect(m_OKButton, &QPushButton::clicked, this, &QDialog::accept);
    m_OKButton->setFocus();
}

void TAboutBox::placeLabel(QLabel* label, int left, int top) {
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    label->move(m_layout.scaled(left), m_layout.scaled(top));
}

void TAboutBox::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Set the place on every showing: left alone, the toolkit would centre a dialog
        // over its parent instead.
        move(m_lastPosition ? *m_lastPosition : centredPosition());
    } else if (!visible && isVisible()) {
        m_lastPosition = pos();
    }
    QDialog::setVisible(visible);
    if (visible) {
        m_OKButton->setFocus();
    }
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // Without a cancel button Esc has nothing to do; the dialog would otherwise reject.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPoint TAboutBox::centredPosition() {
    const QWidget* mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = mainWindow ? mainWindow->screen() : this->screen();
    // The frame counts in the size being centred. Some window systems tell it only once
    // the box has been on screen; until then the main window's frame, drawn by the same
    // window manager, stands in.
    winId();
    QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull() && mainWindow && mainWindow->windowHandle()) {
        margins = mainWindow->windowHandle()->frameMargins();
    }
    const QSize frame = size().grownBy(margins);
    const QRect area = screen->geometry();
    const int left = std::max(0, (area.width() - frame.width()) / 2);
    const int top = std::max(0, (area.height() - frame.height()) / 2);
    return area.topLeft() + QPoint(left, top);
}

} // namespace quorvel

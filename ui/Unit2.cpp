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

constexpr Qt::WindowFlags DialogFrame = Qt::Dialog | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                        Qt::MSWindowsFixedSizeDialogHint;

// The stored layout, scaled as the font is: the box's client area and each control's place.
constexpr QSize ClientSize(298, 213);
constexpr QRect Panel1Place(8, 8, 281, 161);
constexpr QRect ProgramIconPlace(8, 8, 81, 137);
constexpr QPoint ProductNamePlace(120, 8);
constexpr QPoint VersionPlace(112, 32);
constexpr QPoint CommentsPlace(104, 56);
constexpr int CommentsWidth = 153;
constexpr QRect OKButtonPlace(111, 180, 75, 25);

// The fonts' character heights in pixels: the box's own (8 points at 96 dots per inch), the
// product name's and version's, and the comments'.
constexpr int BoxFontPixels = 11;
constexpr int TitleFontPixels = 16;
constexpr int CommentsFontPixels = 13;

QFont pixelFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, DialogFrame) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), BoxFontPixels));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    m_layout = FormLayout(font());
    setFixedSize(m_layout.scaled(ClientSize));

    Panel1 = new platform::Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(m_layout.scaled(Panel1Place));
    Panel1->setBevelOuter(platform::Panel::Bevel::Lowered);
    Panel1->setBevelInner(platform::Panel::Bevel::Raised);

    ProgramIcon = new platform::JpegPicture(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(m_layout.scaled(ProgramIconPlace));
    ProgramIcon->loadFromResource(QStringLiteral(":/about.jpg"));
    ProgramIcon->setAccessibleName(
        QStringLiteral("A tower of coloured level tiles under a night sky, one row lit up"));

    const QFont title = pixelFont(QStringLiteral("Comic Sans MS"), TitleFontPixels);
    ProductName = new QLabel(QStringLiteral("Quorvel Calc"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setFont(title);
    placeLabel(ProductName, ProductNamePlace.x(), ProductNamePlace.y());

    Version = new QLabel(QStringLiteral("Version 2.0Alpha"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setFont(title);
    placeLabel(Version, VersionPlace.x(), VersionPlace.y());

    Comments = new QLabel(QStringLiteral("Just move the cursor to a field and press Calc "
                                         "Quorvel, and you  will got the Quorvel easily"),
                          Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setFont(pixelFont(QStringLiteral("Comic Sans MS"), CommentsFontPixels));
    Comments->setTextFormat(Qt::PlainText);
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A wrapping label keeps its width and grows to the height of its lines.
    const int commentsWidth = m_layout.scaled(CommentsWidth);
    Comments->setGeometry(m_layout.scaled(CommentsPlace.x()), m_layout.scaled(CommentsPlace.y()),
                          commentsWidth, Comments->heightForWidth(commentsWidth));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(m_layout.scaled(OKButtonPlace));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    OKButton->setFocus();

    // A screen reader says the dialog's name as it opens, and of its text only the
    // sentences; the caption alone would leave out what the eye reads first.
    setAccessibleName(QStringLiteral("%1 %2, %3, picture: %4")
                          .arg(windowTitle(), ProductName->text(), Version->text(),
                               ProgramIcon->accessibleName()));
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
        OKButton->setFocus();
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

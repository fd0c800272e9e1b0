#include "ui/Unit1.h"

#include "platform/AnnouncementAccessible.h"
#include "platform/Application.h"
#include "platform/Command.h"
#include "platform/FilePath.h"
#include "platform/FocusFirst.h"
#include "platform/MenuBuilder.h"
#include "platform/MessageBox.h"
#include "platform/Panel.h"
#include "platform/ShortCutCode.h"
#include "platform/grid/StringGrid.h"
#include "table/RowMask.h"
#include "table/ShownText.h"
#include "table/files/TableError.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

namespace quorvel {

namespace {

// The form's font, 8 points at 96 dots per inch; where the system has no "MS Sans Serif"
// it substitutes a close one.
constexpr int FormFontPixels = 11;
QFont formFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(FormFontPixels);
    return font;
}

// Shortcuts as the form stores them: a key plus the code of each modifier held with it.
constexpr int Ctrl = platform::ShortCutCtrl;
constexpr int Alt = platform::ShortCutAlt;
constexpr int OpenShortCut = Ctrl + 'O';
constexpr int SaveShortCut = Ctrl + 'S';
constexpr int SaveAsShortCut = Ctrl + Alt + 'A';
constexpr int ExitShortCut = Ctrl + 'Q';
constexpr int CalcShortCut = Ctrl + Alt + 'C';
constexpr int CopyShortCut = Ctrl + Alt + 'D';
constexpr int EditShortCut = Ctrl + Alt + 'E';
// The numbers the form was saved with.
static_assert(OpenShortCut == 16463 && SaveShortCut == 16467 && SaveAsShortCut == 49217);
static_assert(ExitShortCut == 16465 && CalcShortCut == 49219 && CopyShortCut == 49220);
static_assert(EditShortCut == 49221);

const QString TableFilter = QStringLiteral("LvlTypes.txt|LvlTypes.txt");
const QString TableName = QStringLiteral("LvlTypes.txt");

// The client area of the stored layout: the outer 595 x 425 less a 4-pixel frame on each
// side, the 19-pixel caption and the 19-pixel menu bar.
constexpr int DesignClientWidth = 587;
constexpr int DesignClientHeight = 379;
constexpr int PanelHeight = 29;
// Where the window's frame stands at start, and the frame that the stored outer size
// counts: a 4-pixel border on each side below a 19-pixel caption.
constexpr QPoint storedPlace(195, 132);
constexpr QMargins storedFrame(4, 4 + 19, 4, 4);
// Label1 keeps its centre at this fraction of the panel's width.
constexpr int LabelCentreNum = 51;
constexpr int LabelCentreDen = 587;
constexpr int Label1Top = 7;

// The stored layout of the grid and the panel's controls, scaled as the font is.
constexpr int GridColWidth = 64;
constexpr int GridRowHeight = 24;
constexpr QRect Edit1Place(104, 3, 129, 21);
constexpr QRect Calc1Place(264, 2, 81, 26);
constexpr QRect Copy1Place(360, 2, 81, 26);
constexpr QRect CheckBox1Place(464, 2, 105, 26);

// The grid's title row and line-number column stay in view; with the lock, column 1 too.
constexpr int TitleRows = 1;
constexpr int FixedCols = 1;
constexpr int LockedFixedCols = 2;

// Set by the creation handler, in pixels. The stored layout is scaled to the font as the
// form is made, but a width set by the handler at run time is taken as it is given: so
// the line numbers' column is 20 pixels at any scale while column 1 and on grow with the
// font (at 200 % they are 128 wide, and column 0 still 20).
constexpr int LineNumberColWidth = 20;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), m_layout(formFont()),
      // Until the window manager has framed the window, the stored frame, scaled as the
      // layout, stands in for its frame.
      m_placement(this, storedPlace,
                  QMargins(m_layout.scaled(storedFrame.left()), m_layout.scaled(storedFrame.top()),
                           m_layout.scaled(storedFrame.right()),
                           m_layout.scaled(storedFrame.bottom()))),
      m_drops(this, [this](const std::string& path) { openFileLater(path); }) {
    setObjectName(QStringLiteral("Form1"));
    setFont(formFont());
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    Open1.setFilter(TableFilter);
    Open1.setFileName(TableName);
    Save1.setFilter(TableFilter);
    Save1.setFileName(TableName);

    createControls();
    createMenu();

    const int clientWidth = m_layout.scaled(DesignClientWidth);
    // The window lays its menu bar out at the height the bar asks for at that width, which
    // some styles (Windows') make a pixel taller than its size hint.
    const int menuHeight =
        std::max(menuBar()->sizeHint().height(), menuBar()->heightForWidth(clientWidth));
    resize(clientWidth, m_layout.scaled(DesignClientHeight) + menuHeight);
    m_placement.place();

    FormCreate();
}

TForm1::~TForm1() {
    // The controls outlive the members (the base class deletes them): the grid must not
    // reach the document's cells once they are gone.
    MyGrid->setCellStore(nullptr);
}

void TForm1::createControls() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(client);

    MyGrid = new platform::StringGrid(CellGrid::ColCount, CellGrid::RowCount, client);
    MyGrid->setObjectName(QStringLiteral("MyGrid"));
    MyGrid->setFixedRows(TitleRows);
    MyGrid->setFixedCols(FixedCols);
    MyGrid->setDefaultColWidth(m_layout.scaled(GridColWidth));
    MyGrid->setDefaultRowHeight(m_layout.scaled(GridRowHeight));
    MyGrid->setCellStore(&m_cells);
    MyGrid->setOnDrawCell(
        [this](QPainter& canvas, int col, int row, const QRect& rect,
               platform::DrawCellState state) { MyGridDrawCell(canvas, col, row, rect, state); });
    // MyGridDrawCell draws an ampersand as an access-key mark: "&0" reads "0".
    MyGrid->setAmpersandsMarkAccessKeys(true);
    layout->addWidget(MyGrid);

    Panel1 = new platform::Panel(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(m_layout.scaled(PanelHeight));
    Panel1->installEventFilter(this);
    layout->addWidget(Panel1);

    Label1 = new QLabel(QStringLiteral("Quorvel"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->adjustSize();

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(m_layout.scaled(Edit1Place));
    m_drops.watch(Edit1);
    // The caption names the box for screen readers; without an ampersand it adds no key.
    Label1->setBuddy(Edit1);
    platform::FocusFirst::watch(Edit1);
    placeLabel1();

    Calc1 = new QPushButton(QStringLiteral("Calc Quorvel"), Panel1);
    Calc1->setObjectName(QStringLiteral("Calc1"));
    Calc1->setGeometry(m_layout.scaled(Calc1Place));
    platform::connectCommand(Calc1, &QPushButton::clicked, this, &TForm1::Calc1Click);

    Copy1 = new QPushButton(QStringLiteral("Copy Quorvel"), Panel1);
    Copy1->setObjectName(QStringLiteral("Copy1"));
    Copy1->setGeometry(m_layout.scaled(Copy1Place));
    platform::connectCommand(Copy1, &QPushButton::clicked, this, &TForm1::Copy1Click);

    CheckBox1 = new QCheckBox(QStringLiteral("Lock Column 1 ?"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    QRect checkBox1Place = m_layout.scaled(CheckBox1Place);
    // Where the substitute font is wider than the stored one, the caption would lose its
    // last characters: the box grows to the right instead.
    checkBox1Place.setWidth(std::max(checkBox1Place.width(), CheckBox1->sizeHint().width()));
    CheckBox1->setGeometry(checkBox1Place);
    // The class library's check box reports every change of state, not only clicks.
    platform::connectCommand(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);

    setTabOrder(MyGrid, Edit1);
    setTabOrder(Edit1, Calc1);
    setTabOrder(Calc1, Copy1);
    setTabOrder(Copy1, CheckBox1);
    MyGrid->setFocus();
}

void TForm1::createMenu() {
    using platform::MenuItem;
    auto item = [this](const char* name, const char* caption, int code, void (TForm1::*handler)()) {
        return MenuItem{QString::fromLatin1(name),
                        QString::fromLatin1(caption),
                        code,
                        [this, handler] { (this->*handler)(); },
                        {}};
    };
    const std::vector<MenuItem> menus{
        {QStringLiteral("FileF1"),
         QStringLiteral("&File"),
         0,
         {},
         {item("OpenO1", "&Open", OpenShortCut, &TForm1::OpenO1Click),
          item("SaveS1", "&Save", SaveShortCut, &TForm1::SaveS1Click),
          item("SaveAs1", "Save &As..", SaveAsShortCut, &TForm1::SaveAs1Click),
          MenuItem{QStringLiteral("N1"), QStringLiteral("-"), 0, {}, {}},
          item("ExitX1", "E&xit", ExitShortCut, &TForm1::ExitX1Click)}},
        {QStringLiteral("EditT1"),
         QStringLiteral("Edit"),
         0,
         {},
         {item("CalcQuorvel1", "&Calc Quorvel", CalcShortCut, &TForm1::CalcQuorvel1Click),
          item("CopyQuorvel1", "Copy &Quorvel", CopyShortCut, &TForm1::CopyQuorvel1Click),
          item("EditLvlTypestxt1", "&Edit LvlTypes.txt", EditShortCut,
               &TForm1::EditLvlTypestxt1Click)}},
        {QStringLiteral("Help1"),
         QStringLiteral("&Help"),
         0,
         {},
         {item("Me1", "&Me^^", 0, &TForm1::Me1Click),
          item("About1", "&About", 0, &TForm1::About1Click)}},
    };
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    platform::MenuBuilder::build(*menuBar(), menus);
}

namespace {

// The file a dialog's confirmed name stands for. A name that stands for several files of
// its folder (names that are no UTF-8, which the dialog shows alike) opens and saves none
// of them: refused as a file that cannot be opened, or created.
std::string chosenFile(const platform::FileDialog& dialog,
                       TableError (*refusal)(const std::string& path)) {
    if (const std::optional<std::string>& path = dialog.filePath()) {
        return *path;
    }
    throw refusal(platform::toFilePath(dialog.fileName()));
}

} // namespace

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::Resize) {
        placeLabel1();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::placeLabel1() {
    // The label keeps its centre at its stored fraction of the panel, but Edit1 keeps its
    // distance from the left edge: on a wide panel the label stops against Edit1 instead
    // of sliding under it.
    const int centred =
        FormLayout::centredLeft(Panel1->width(), Label1->width(), LabelCentreNum, LabelCentreDen);
    Label1->move(std::max(0, std::min(centred, Edit1->x() - Label1->width())),
                 m_layout.scaled(Label1Top));
}

void TForm1::FormCreate() {
    MyGrid->setColWidth(0, LineNumberColWidth);
    setWindowTitle(QStringLiteral("Quorvel Calc"));
}

void TForm1::OpenO1Click() {
    setWindowTitle(QStringLiteral("Calc Quorvel"));
    if (Open1.execute(this)) {
        loadTable(chosenFile(Open1, &TableError::cannotOpen));
    }
    showTable();
}

void TForm1::openFileLater(const std::string& path) {
    QTimer::singleShot(
        0, this, [this, path] { platform::Application::runCommand([&] { openFile(path); }); });
}

void TForm1::openFile(const std::string& path) {
    setWindowTitle(QStringLiteral("Calc Quorvel"));
    // As though it were confirmed in the dialog, which then offers it next time.
    Open1.setFilePath(platform::absoluteFilePath(path));
    loadTable(*Open1.filePath());
    showTable();
}

void TForm1::loadTable(const std::string& path) {
    m_document.Load(path);
    m_document.setOpenedFileName(path);
}

void TForm1::showTable() {
    setWindowTitle(windowTitle() + QStringLiteral("  ") +
                   QString::fromStdString(shownText(m_document.OpenedFileName())));
    m_document.FillGridFromText();
    MyGrid->invalidateCells();
}

void TForm1::SaveS1Click() {
    const std::string& path = m_document.OpenedFileName();
    if (path.empty()) {
        return;
    }
    // Another program's change to the table since Open would be lost without a word.
    if (m_document.changedSinceLoad(path)) {
        platform::MessageBoxRequest question;
        question.owner = this;
        question.caption = QCoreApplication::applicationName(); // as the error box has it
        question.text = QString::fromStdString(shownText(path)) +
                        QStringLiteral(" has been changed by another program since it was "
                                       "opened.\nSave over those changes?");
        if (!platform::MessageBox::ask(question)) {
            return;
        }
    }
    m_document.Save(path);
}

void TForm1::SaveAs1Click() {
    if (Save1.execute(this)) {
        m_document.Save(chosenFile(Save1, &TableError::cannotCreate));
    }
}

void TForm1::ExitX1Click() {
    close();
}

void TForm1::CalcQuorvel1Click() {
    Calc1->click();
}

void TForm1::CopyQuorvel1Click() {
    Copy1->click();
}

void TForm1::EditLvlTypestxt1Click() {
    MyGrid->setEditingEnabled(true);
}

void TForm1::Me1Click() {
    platform::MessageBoxRequest note;
    note.owner = this;
    note.caption = QStringLiteral("Me\uFF1F\uFF1F");
    note.text =
        QStringLiteral("Written by a level designer who got tired of adding up bits by hand.");
    note.icon = platform::MessageBoxRequest::Icon::None;
    platform::MessageBox::show(note);
}

void TForm1::About1Click() {
    if (m_aboutBox) {
        m_aboutBox->exec();
    }
}

void TForm1::MyGridDrawCell(QPainter& canvas, int col, int row, const QRect& rect,
                            platform::DrawCellState state) {
    // The grid has chosen the brush and the font colour for this cell; its own text is
    // painted over, so that an ampersand shows as an access-key mark.
    canvas.fillRect(rect, canvas.brush());
    // The raised edge the grid draws around a fixed cell afterwards covers the cell's
    // first pixel column. "MS Sans Serif" leaves that column of every glyph blank; a
    // stand-in font need not (Tahoma under Wine would turn "B0" into "30"), so in fixed
    // cells the text starts right of the edge.
    constexpr int FixedCellEdge = 1;
    const QRect textRect = state.fixed ? rect.adjusted(FixedCellEdge, 0, 0, 0) : rect;
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    canvas.drawText(textRect,
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                    MyGrid->cellText(col, row));
    canvas.restore();
}

void TForm1::Calc1Click() {
    Edit1->setText(QString::number(RowMask(m_document.MyGrid(), MyGrid->row())));
    // The eye sees the mask at once, wherever the focus is; a screen reader hears it so.
    platform::AnnouncementAccessible::announce(Edit1, Label1->text() + u' ' + Edit1->text());
}

void TForm1::Copy1Click() {
    Edit1->selectAll();
    Edit1->copy();
}

void TForm1::CheckBox1Click() {
    MyGrid->setFixedCols(CheckBox1->isChecked() ? LockedFixedCols : FixedCols);
}

} // namespace quorvel

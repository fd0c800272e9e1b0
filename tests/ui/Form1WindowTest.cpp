// The window as it looks and answers the keyboard: controls, places, menu, drawing.
#include "Form1Fixture.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <cmath>

namespace quorvel {
namespace {

using Window = Form1Fixture;

TEST_F(Window, StartsWithItsCaptionPlaceAndGrid) {
    EXPECT_EQ(m_form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quorvel Calc"));
    EXPECT_EQ(m_form->frameGeometry().topLeft(), QPoint(195, 132));
    const FormLayout layout(m_form->layoutScale());
    EXPECT_EQ(m_form->centralWidget()->size(), layout.scaled(QSize(587, 379)));

    platform::StringGrid* g = grid();
    EXPECT_EQ(g->colCount(), 37);
    EXPECT_EQ(g->rowCount(), 39);
    EXPECT_EQ(g->fixedRows(), 1);
    EXPECT_EQ(g->fixedCols(), 1);
    EXPECT_EQ(g->colWidth(0), 20);
    EXPECT_EQ(g->colWidth(1), layout.scaled(64));
    EXPECT_EQ(g->defaultRowHeight(), layout.scaled(24));
    EXPECT_FALSE(g->editingEnabled());
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_TRUE(edit1()->text().isEmpty());
    EXPECT_FALSE(checkBox1()->isChecked());
}

struct ControlPlace {
    const char* name;
    QRect design;
    const char* caption;
};

TEST_F(Window, PanelControlsSitAtTheirScaledPlaces) {
    const FormLayout layout(m_form->layoutScale());
    const std::vector<ControlPlace> places{
        {"Edit1", {104, 3, 129, 21}, ""},
        {"Calc1", {264, 2, 81, 26}, "Calc Quorvel"},
        {"Copy1", {360, 2, 81, 26}, "Copy Quorvel"},
        {"CheckBox1", {464, 2, 105, 26}, "Lock Column 1 ?"},
    };
    for (const ControlPlace& place : places) {
        SCOPED_TRACE(place.name);
        auto* control = m_form->findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), QStringLiteral("Panel1"));
        const QRect expected = layout.scaled(place.design);
        EXPECT_EQ(control->pos(), expected.topLeft());
        EXPECT_EQ(control->height(), expected.height());
        // A caption wider than its box in the substitute font widens the box to the right.
        EXPECT_GE(control->width(), expected.width());
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), QString::fromLatin1(place.caption));
        }
    }
    auto* label = m_form->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Quorvel"));
    EXPECT_EQ(label->y(), layout.scaled(7));
    EXPECT_EQ(label->size(), label->sizeHint());
}

TEST_F(Window, GridFillsTheWindowAbovePanel1AsItIsResized) {
    const FormLayout layout(m_form->layoutScale());
    auto* panel = m_form->findChild<QWidget*>(QStringLiteral("Panel1"));
    auto* label = m_form->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(label, nullptr);
    for (int width : {layout.scaled(587), 400, 900}) {
        SCOPED_TRACE(width);
        m_form->resize(width, m_form->height() + 40);
        ASSERT_TRUE(UserInput::waitFor([&] { return m_form->centralWidget()->width() == width; }));
        QWidget* client = m_form->centralWidget();
        EXPECT_EQ(panel->geometry(),
                  QRect(0, client->height() - layout.scaled(29), width, layout.scaled(29)));
        EXPECT_EQ(grid()->geometry(), QRect(0, 0, width, panel->y()));
        // Label1 keeps its centre at 51/587 of the panel; the others keep left and top.
        const double centre = label->x() + label->width() / 2.0;
        EXPECT_NEAR(centre, width * 51.0 / 587.0, 1.0);
        EXPECT_EQ(edit1()->pos(), layout.scaled(QRect(104, 3, 129, 21)).topLeft());
        EXPECT_EQ(checkBox1()->pos(), layout.scaled(QRect(464, 2, 105, 26)).topLeft());
    }
}

TEST(FormLayout, CentreRuleGivesTheStoredPlaceAtTheStoredWidth) {
    EXPECT_EQ(FormLayout::centredLeft(587, 47, 51, 587), 28);
    const FormLayout doubled(2.0);
    EXPECT_EQ(doubled.scaled(QRect(28, 7, 47, 13)), QRect(56, 14, 94, 26));
}

TEST_F(Window, TabGoesThroughTheControlsInTheirOrder) {
    const QStringList order{QStringLiteral("Edit1"), QStringLiteral("Calc1"),
                            QStringLiteral("Copy1"), QStringLiteral("CheckBox1"),
                            QStringLiteral("MyGrid")};
    ASSERT_EQ(QApplication::focusWidget(), grid());
    for (const QString& next : order) {
        UserInput::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }
}

QStringList captionsOf(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* a : actions) {
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return captions;
}

TEST_F(Window, MenuLevelsCarryTheirAccessKeys) {
    EXPECT_EQ(captionsOf(m_form->menuBar()->actions()), (QStringList{"&File", "&Edit", "&Help"}));
    const std::vector<std::pair<const char*, QStringList>> levels{
        {"FileF1", {"&Open", "&Save", "Save &As..", "-", "E&xit"}},
        {"EditT1", {"&Calc Quorvel", "Copy &Quorvel", "&Edit LvlTypes.txt"}},
        {"Help1", {"&Me^^", "&About"}},
    };
    for (const auto& [name, captions] : levels) {
        SCOPED_TRACE(name);
        auto* menu = m_form->findChild<QMenu*>(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(captionsOf(menu->actions()), captions);
    }
}

TEST_F(Window, AltEOpensTheEditMenu) {
    UserInput::keyClick(m_form.get(), Qt::Key_E, Qt::AltModifier);
    auto* menu = m_form->findChild<QMenu*>(QStringLiteral("EditT1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(UserInput::waitFor([menu] { return menu->isVisible(); }, 1000));
    menu->close();
}

TEST_F(Window, MenuItemsCarryTheStoredShortcuts) {
    const std::vector<std::pair<const char*, QKeySequence>> shortcuts{
        {"OpenO1", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"SaveS1", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"SaveAs1", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)},
        {"ExitX1", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"CalcQuorvel1", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
        {"CopyQuorvel1", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D)},
        {"EditLvlTypestxt1", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E)},
        {"Me1", QKeySequence()},
        {"About1", QKeySequence()},
    };
    for (const auto& [name, keys] : shortcuts) {
        SCOPED_TRACE(name);
        QAction* item = action(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->shortcut(), keys);
    }
}

// The columns of a cell's picture that hold anything but the background.
std::pair<int, int> inkColumns(const QImage& cell, QRgb background) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < cell.width(); ++x) {
        for (int y = 0; y < cell.height(); ++y) {
            if (cell.pixel(x, y) != background) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(Window, AnAmpersandInACellIsDrawnAsAnAccessKeyMark) {
    // Rows 2 and 3 hold "W" and "&W" in column 1; neither is current or selected.
    const QString path = m_dir.filePath(QStringLiteral("LvlTypes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Title\r\nfirst\r\nW\tx\r\n&W\tx\r\n");
    file.close();
    openTable(path);
    ASSERT_EQ(grid()->cellText(1, 3), QStringLiteral("&W"));

    const QImage picture = grid()->viewport()->grab().toImage();
    const QImage plain = picture.copy(grid()->cellRect(1, 2));
    const QImage marked = picture.copy(grid()->cellRect(1, 3));
    ASSERT_FALSE(plain.isNull());
    const QRgb background = grid()->palette().color(QPalette::Base).rgb();
    const auto [plainFirst, plainLast] = inkColumns(plain, background);
    const auto [markedFirst, markedLast] = inkColumns(marked, background);
    ASSERT_GE(plainFirst, 0);
    // Text starts at the cell's left edge, no inset.
    EXPECT_LE(plainFirst, 1);
    // No ampersand drawn: the letter sits where it sits without one ...
    EXPECT_EQ(markedFirst, plainFirst);
    EXPECT_LE(std::abs(markedLast - plainLast), 1);
    // ... but underlined.
    EXPECT_NE(marked, plain);
    // The mask still sees the stored text.
    EXPECT_EQ(grid()->cellText(1, 3), QStringLiteral("&W"));
}

// A fixed cell's raised edge covers its outer pixels; the text must stay visible inside
// it whatever the font's side bearings (a letter whose stem sat on the edge would lose it).
TEST_F(Window, TextInFixedCellsIsNotCoveredByTheirEdge) {
    const QString path = m_dir.filePath(QStringLiteral("LvlTypes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("l\tI\tx\r\n"); // cells 1 and 2 of the title row
    file.close();
    openTable(path);
    const QImage picture = grid()->viewport()->grab().toImage();
    const QRgb face = grid()->palette().color(QPalette::Button).rgb();
    for (const int col : {1, 2}) {
        SCOPED_TRACE(col);
        // Inside the edge: the cell without its outer pixel on every side.
        const QImage inside = picture.copy(grid()->cellRect(col, 0).adjusted(1, 1, -1, -1));
        const auto [first, last] = inkColumns(inside, face);
        EXPECT_GE(first, 0) << "no ink inside the edge";
        EXPECT_LE(first, 2) << "the text starts at the cell's left";
    }
}

} // namespace
} // namespace quorvel

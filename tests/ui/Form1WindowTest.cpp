// The window as it looks and answers the keyboard: controls, places, menu, drawing.
#include "platform/ShortCutCode.h"
#include "tests/ui/Form1Fixture.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cmath>

namespace quorvel {
namespace {

using Window = Form1Fixture;

TEST_F(Window, StartsWithItsCaptionPlaceAndGrid) {
    EXPECT_EQ(m_form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quorvel Calc"));
    // Where the stored place fits on the screen; the test below covers where it does not.
    if (m_form->screen()->availableGeometry().contains(
            QRect(QPoint(195, 132), m_form->frameGeometry().size()))) {
        EXPECT_EQ(m_form->frameGeometry().topLeft(), QPoint(195, 132));
    }
    const FormLayout layout(m_form->layoutScale());
    // The stored outer size, 595 x 425, holds a 4-pixel frame on each side, a 19-pixel
    // caption and a 19-pixel menu bar; the window system's frame and the toolkit's menu
    // bar take their places around the same client area.
    const QMargins frame = m_form->windowHandle()->frameMargins();
    const QSize outer = m_form->frameGeometry().size();
    EXPECT_EQ(outer.width() - frame.left() - frame.right(), layout.scaled(595 - 2 * 4));
    EXPECT_EQ(outer.height() - frame.top() - frame.bottom() - m_form->menuBar()->height(),
              layout.scaled(425 - 2 * 4 - 19 - 19));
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

TEST_F(Window, ShowsTheProgramIconInEverySize) {
    const QList<QSize> sizes = m_form->windowIcon().availableSizes();
    for (const int size : {16, 32, 48}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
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
    for (int width : {layout.scaled(587), 400, 900, 1200, 2400}) {
        SCOPED_TRACE(width);
        m_form->resize(width, m_form->height() + 40);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->centralWidget()->width() == width; }));
        QWidget* client = m_form->centralWidget();
        EXPECT_EQ(panel->geometry(),
                  QRect(0, client->height() - layout.scaled(29), width, layout.scaled(29)));
        EXPECT_EQ(grid()->geometry(), QRect(0, 0, width, panel->y()));
        // Label1 keeps its centre at 51/587 of the panel until that would slide it under
        // Edit1; there it stops against Edit1. The others keep left and top.
        const double centre = width * 51.0 / 587.0;
        const int stop = edit1()->x() - label->width();
        if (centre - label->width() / 2.0 <= stop) {
            EXPECT_NEAR(label->x() + label->width() / 2.0, centre, 1.0);
        } else {
            EXPECT_EQ(label->x(), stop);
        }
        EXPECT_FALSE(label->geometry().intersects(edit1()->geometry()));
        EXPECT_EQ(label->text(), QStringLiteral("Quorvel"));
        EXPECT_EQ(label->size(), label->sizeHint()) << "the caption is shown whole";
        EXPECT_EQ(edit1()->pos(), layout.scaled(QRect(104, 3, 129, 21)).topLeft());
        EXPECT_EQ(checkBox1()->pos(), layout.scaled(QRect(464, 2, 105, 26)).topLeft());
    }
}

TEST(FormLayout, CentreRuleGivesTheStoredPlaceAtTheStoredWidth) {
    EXPECT_EQ(FormLayout::centredLeft(587, 47, 51, 587), 28);
    const FormLayout doubled(2.0);
    EXPECT_EQ(doubled.scaled(QRect(28, 7, 47, 13)), QRect(56, 14, 94, 26));
}

// Run twice by ctest: at the normal scale, where the stored place fits, and at 200 % on a
// 1280 x 1024 screen, where it does not.
TEST_F(Window, StandsAtItsStoredPlaceWhereItFitsAndElseWhollyOnItsScreen) {
    const QRect area = m_form->screen()->availableGeometry();
    const QRect frame = m_form->frameGeometry();
    const FormLayout layout(m_form->layoutScale());
    EXPECT_EQ(m_form->centralWidget()->size(), layout.scaled(QSize(587, 379)))
        << "moved, never shrunk";
    if (area.contains(QRect(QPoint(195, 132), frame.size()))) {
        EXPECT_EQ(frame.topLeft(), QPoint(195, 132));
    } else if (frame.width() > area.width() && frame.height() > area.height()) {
        // A screen smaller than the window both ways (the minimal platform's 240 x 320):
        // the window's top left corner is the screen's, so its menu and caption stay in reach.
        EXPECT_EQ(frame.topLeft(), area.topLeft());
    } else {
        SCOPED_TRACE("the stored place does not fit");
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // The panel with the mask is on the screen.
        auto* panel = m_form->findChild<QWidget*>(QStringLiteral("Panel1"));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(area.contains(QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size())));
    }
}

TEST_F(Window, TabGoesThroughTheControlsInTheirOrder) {
    const QStringList order{QStringLiteral("Edit1"), QStringLiteral("Calc1"),
                            QStringLiteral("Copy1"), QStringLiteral("CheckBox1"),
                            QStringLiteral("MyGrid")};
    ASSERT_EQ(QApplication::focusWidget(), grid());
    for (const QString& next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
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
    QTest::keyClick(m_form.get(), Qt::Key_E, Qt::AltModifier);
    auto* menu = m_form->findChild<QMenu*>(QStringLiteral("EditT1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000));
    menu->close();
}

struct StoredShortCut {
    const char* name;
    int code; // as the form stores it
    QKeySequence keys;
};

TEST_F(Window, MenuItemsCarryTheStoredShortcuts) {
    const StoredShortCut shortcuts[] = {
        {"OpenO1", 16463, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"SaveS1", 16467, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"SaveAs1", 49217, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)},
        {"ExitX1", 16465, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"CalcQuorvel1", 49219, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
        {"CopyQuorvel1", 49220, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D)},
        {"EditLvlTypestxt1", 49221, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E)},
        {"Me1", 0, QKeySequence()},
        {"About1", 0, QKeySequence()},
    };
    for (const StoredShortCut& stored : shortcuts) {
        SCOPED_TRACE(stored.name);
        QAction* item = action(stored.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->shortcut(), stored.keys);
        EXPECT_EQ(platform::shortCutFromCode(stored.code), stored.keys);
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
    // Rows 2 and 3 hold "W" and "&W" in column 1; neither is current or selected. Row 3
    // also holds "&0" in column 3 and "0" in columns 4 to 34: drawn, it reads "0".
    const QString path = m_dir.filePath(QStringLiteral("LvlTypes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray markedLine = "&W\tx\t&0";
    for (int col = 4; col <= 34; ++col) {
        markedLine += "\t0";
    }
    file.write("Title\r\nfirst\r\nW\tx\r\n" + markedLine + "\t7\tend\r\n");
    file.close();
    openTable(path);
    ASSERT_EQ(grid()->cellText(1, 3), QStringLiteral("&W"));

    const QImage picture = grid()->viewport()->grab().toImage();
    const QImage plain = picture.copy(grid()->cellRect(1, 2));
    const QImage markedCell = picture.copy(grid()->cellRect(1, 3));
    ASSERT_FALSE(plain.isNull());
    const QRgb background = grid()->palette().color(QPalette::Base).rgb();
    const auto [plainFirst, plainLast] = inkColumns(plain, background);
    const auto [markedFirst, markedLast] = inkColumns(markedCell, background);
    ASSERT_GE(plainFirst, 0);
    // Text starts at the cell's left edge, no inset.
    EXPECT_LE(plainFirst, 1);
    // No ampersand drawn: the letter sits where it sits without one ...
    EXPECT_EQ(markedFirst, plainFirst);
    EXPECT_LE(std::abs(markedLast - plainLast), 1);
    // ... but underlined.
    EXPECT_NE(markedCell, plain);
    // The mask sees the stored "&0", which is not "0": only bit 0 is set.
    grid()->setCurrentCell(1, 3);
    QTest::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), QStringLiteral("1"));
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

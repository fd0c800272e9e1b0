// Tables opened from outside the window: named on the command line or dropped on it.
#include "Form1Fixture.h"
#include "tests/support/UserInput.h"
#include "ui/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace quorvel {
namespace {

const std::vector<std::uint32_t> masks{0x00000005U, 0x80000001U};

TEST(CommandLine, NamesTheTableAsItsFirstArgument) {
    const std::pair<QStringList, QString> cases[] = {
        {{"quorvel"}, ""},
        {{"quorvel", "LvlTypes.txt"}, "LvlTypes.txt"},
        {{"quorvel", "/tables/a b.txt", "second.txt"}, "/tables/a b.txt"},
        {{}, ""},
    };
    for (const auto& [arguments, file] : cases) {
        EXPECT_EQ(commandLineFile(arguments), file) << arguments.join(u' ').toStdString();
    }
}

class OpenFromOutside : public Form1Fixture {
protected:
    // The table on the program's command line, as main hands it to the window.
    void startWith(const QString& argument) {
        const QString table = commandLineFile({QStringLiteral("quorvel"), argument});
        ASSERT_EQ(table, argument);
        m_form->openFileLater(table);
    }

    // What a file manager's drop delivers to the widget under the pointer.
    static std::unique_ptr<QMimeData> filesDragged(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        data->setUrls(urls);
        return data;
    }

    // Drags data onto target and drops it there; true when both the entry and the drop
    // were accepted.
    static bool drop(QWidget* target, const QMimeData& data) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    bool waitForTitle(const QString& title) {
        return UserInput::waitFor([&] { return m_form->windowTitle() == title; }, 2000);
    }
};

TEST_F(OpenFromOutside, TheCommandLineOpensItsTableAsFileOpenWould) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    startWith(path);
    ASSERT_TRUE(waitForTitle(QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path)))
        << m_form->windowTitle().toStdString();
    EXPECT_EQ(grid()->cellText(1, 2), QStringLiteral("Level3"));
    grid()->setCurrentCell(1, 2);
    UserInput::mouseClick(button("Calc1"), Qt::LeftButton);
    EXPECT_EQ(edit1()->text(), maskText(masks[1]));
    EXPECT_TRUE(boxes().empty());

    // The open dialog then offers that table, as after confirming it there.
    m_dialogs.setNextAnswer(std::nullopt);
    triggerAction("OpenO1");
    ASSERT_EQ(m_dialogs.requests().size(), 1U);
    EXPECT_EQ(m_dialogs.requests()[0].directory, m_dir.path());
    EXPECT_EQ(m_dialogs.requests()[0].initialName, QStringLiteral("LvlTypes.txt"));
}

TEST_F(OpenFromOutside, ARelativeNameOnTheCommandLineIsTakenInTheWorkingFolder) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    startWith(QStringLiteral("LvlTypes.txt"));
    const bool opened =
        waitForTitle(QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path));
    QDir::setCurrent(before);
    EXPECT_TRUE(opened) << m_form->windowTitle().toStdString();
}

TEST_F(OpenFromOutside, ATableThatCannotBeOpenedEndsInTheErrorBox) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    openTable(path);
    const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
    startWith(missing);
    ASSERT_TRUE(UserInput::waitFor([&] { return !boxes().empty(); }, 2000));
    EXPECT_EQ(boxes()[0].caption, QStringLiteral("Quorvel"));
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("Cannot open file %1.").arg(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(boxes()[0].icon, platform::MessageBoxRequest::Icon::Error);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Calc Quorvel"));
    EXPECT_EQ(grid()->cellText(1, 1), QStringLiteral("Level2")) << "the grid keeps its cells";
}

TEST_F(OpenFromOutside, AFileDroppedAnywhereOnTheWindowOpens) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    const std::unique_ptr<QMimeData> data = filesDragged({path});
    const std::pair<const char*, QWidget*> targets[] = {
        {"the grid", grid()->viewport()},
        {"Edit1", edit1()},
        {"Panel1", m_form->findChild<QWidget*>(QStringLiteral("Panel1"))},
        {"Calc1", button("Calc1")},
    };
    for (const auto& [name, target] : targets) {
        SCOPED_TRACE(name);
        ASSERT_NE(target, nullptr);
        m_form->setWindowTitle(QStringLiteral("Quorvel Calc"));
        ASSERT_TRUE(drop(target, *data));
        EXPECT_TRUE(
            waitForTitle(QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path)));
        EXPECT_EQ(grid()->cellText(1, 1), QStringLiteral("Level2"));
    }
    EXPECT_TRUE(edit1()->text().isEmpty()) << "the file's name did not land in Edit1";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OpenFromOutside, ADroppedFileThatCannotBeOpenedEndsInTheErrorBox) {
    const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
    ASSERT_TRUE(drop(grid()->viewport(), *filesDragged({missing})));
    ASSERT_TRUE(UserInput::waitFor([&] { return !boxes().empty(); }, 2000));
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("Cannot open file %1.").arg(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Calc Quorvel"));
}

// Some X11 sources no longer hand their data over once the drop has begun.
TEST_F(OpenFromOutside, ADropWithoutDataOpensTheFileTheDragBroughtIn) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    const std::unique_ptr<QMimeData> data = filesDragged({path});
    QWidget* target = grid()->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    const QMimeData gone;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_TRUE(waitForTitle(QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path)));

    // A drag that left the window leaves nothing behind for a later drop.
    QDragEnterEvent again(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &again);
    QDragLeaveEvent leave;
    QApplication::sendEvent(m_form.get(), &leave);
    QDropEvent late(QPointF(at), Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &late);
    EXPECT_FALSE(late.isAccepted());
}

TEST_F(OpenFromOutside, OnlyASingleLocalFileIsTaken) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    QMimeData text;
    text.setText(QStringLiteral("12345"));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/LvlTypes.txt"))});
    const std::unique_ptr<QMimeData> two = filesDragged({path, path});
    for (const QMimeData* data :
         {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(&remote),
          static_cast<const QMimeData*>(two.get())}) {
        EXPECT_FALSE(drop(grid()->viewport(), *data)) << data->formats().join(u',').toStdString();
    }
    // A drop opens its file once the drop is over: give refused ones the time to show.
    UserInput::waitFor([] { return false; }, 50);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quorvel Calc"));
    // Text still drops into Edit1 as into any edit box.
    EXPECT_TRUE(drop(edit1(), text));
    EXPECT_EQ(edit1()->text(), QStringLiteral("12345"));
}

} // namespace
} // namespace quorvel

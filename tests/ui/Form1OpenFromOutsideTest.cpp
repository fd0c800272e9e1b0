// Tables opened from outside the window: named on the command line or dropped on it.
#include "platform/FilePath.h"
#include "tests/ui/Form1Fixture.h"
#include "ui/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include "tests/support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

const std::vector<std::uint32_t> masks{0x00000005U, 0x80000001U};

TEST(CommandLine, NamesTheTableAsItsFirstArgument) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{"LvlTypes.txt"}, "LvlTypes.txt"},
        {{"/tables/a b.txt", "second.txt"}, "/tables/a b.txt"},
    };
    for (const auto& [arguments, file] : cases) {
        EXPECT_EQ(commandLineFile(arguments), file) << testing::PrintToString(arguments);
    }
}

class OpenFromOutside : public Form1Fixture {
protected:
    // The table on the program's command line, as main hands it to the window.
    void startWith(const std::string& argument) {
        const std::string table = commandLineFile({argument});
        ASSERT_EQ(table, argument);
        m_form->openFileLater(table);
    }
    void startWith(const QString& argument) { startWith(platform::toFilePath(argument)); }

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
        return QTest::qWaitFor([&] { return m_form->windowTitle() == title; }, 2000);
    }
};

TEST_F(OpenFromOutside, TheCommandLineOpensItsTableAsFileOpenWould) {
    const QString path = writeTable(QStringLiteral("LvlTypes.txt"), masks);
    startWith(path);
    ASSERT_TRUE(waitForTitle(QStringLiteral("Calc Quorvel  ") + QDir::toNativeSeparators(path)))
        << m_form->windowTitle().toStdString();
    EXPECT_EQ(grid()->cellText(1, 2), QStringLiteral("Level3"));
    grid()->setCurrentCell(1, 2);
    QTest::mouseClick(button("Calc1"), Qt::LeftButton);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes().empty(); }, 2000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes().empty(); }, 2000));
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
    // A NUL in the name would stop it at another file's, here LvlTypes.txt.
    QMimeData nul;
    nul.setData(QStringLiteral("text/uri-list"),
                QUrl::fromLocalFile(path).toEncoded() + "%00.bak\r\n");
    for (const QMimeData* data :
         {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(&remote),
          static_cast<const QMimeData*>(two.get()), static_cast<const QMimeData*>(&nul)}) {
        EXPECT_FALSE(drop(grid()->viewport(), *data)) << data->formats().join(u',').toStdString();
    }
    // A drop opens its file once the drop is over: give refused ones the time to show.
    QTest::qWait(50);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Quorvel Calc"));
    // Text still drops into Edit1 as into any edit box.
    EXPECT_TRUE(drop(edit1(), text));
    EXPECT_EQ(edit1()->text(), QStringLiteral("12345"));
}

#ifndef _WIN32
// Linux paths the toolkit's text would take to another file: a path through a link to
// another folder with ".." after it, and a name that is no UTF-8. Each opens the file the
// system opens for it, from the command line, a drop and the dialog, and Save writes it.
class SystemPaths : public OpenFromOutside {
protected:
    void SetUp() override {
        OpenFromOutside::SetUp();
        m_base = platform::toFilePath(m_dir.path());
    }
    void TearDown() override {
        OpenFromOutside::TearDown();
        // The toolkit's folder would not find the names that are no UTF-8 to remove them.
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }

    // A table of mask 5 with lines ending in LF alone, which Save turns into CR LF: the
    // file Save wrote is the one whose bytes changed.
    void writeLfTable(const std::string& path) {
        std::string text = tableText({5});
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
            text.erase(at, 1);
        }
        test::TempDir::write(path, text);
    }
    // A table of mask 0, as Save would write it.
    static void writeOtherTable(const std::string& path) {
        test::TempDir::write(path, tableText({0}));
    }
    // Column 3, bit 0 of the mask: the first table's or the other's.
    bool showsTheLfTable() const { return grid()->cellText(3, 1) == QStringLiteral("1"); }

    // What a drop of path brings, spelt as a file manager spells it: each byte that is
    // not plain ASCII percent-encoded.
    static std::unique_ptr<QMimeData> fileDragged(const std::string& path) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("text/uri-list"),
                      "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n");
        return data;
    }

    QString caption(const std::string& shownPath) const {
        return QStringLiteral("Calc Quorvel  ") + QString::fromStdString(shownPath);
    }

    std::string m_base;
};

TEST_F(SystemPaths, APathThroughALinkAndUpOpensAndSavesTheFileTheSystemOpens) {
    // work/sub is a link to ../far/deep: work/sub/.. is far, not work.
    for (const char* folder : {"/work", "/far", "/far/deep"}) {
        ASSERT_EQ(::mkdir((m_base + folder).c_str(), 0755), 0);
    }
    ASSERT_EQ(::symlink("../far/deep", (m_base + "/work/sub").c_str()), 0);
    const std::string tidied = m_base + "/work/LvlTypes.txt";
    const std::string far = m_base + "/far/LvlTypes.txt";
    const std::string path = m_base + "/work/sub/../LvlTypes.txt";
    writeOtherTable(tidied);
    const std::string tidiedBytes = test::TempDir::read(tidied);

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const std::pair<const char*, std::function<void()>> sources[] = {
        {"the command line, relative", [&] { startWith(std::string("work/sub/../LvlTypes.txt")); }},
        {"a drop", [&] { ASSERT_TRUE(drop(grid()->viewport(), *fileDragged(path))); }},
        {"the dialog", [&] { openTable(QString::fromStdString(path)); }},
    };
    for (const auto& [source, open] : sources) {
        SCOPED_TRACE(source);
        writeLfTable(far);
        m_form->setWindowTitle(QStringLiteral("Quorvel Calc"));
        open();
        EXPECT_TRUE(waitForTitle(caption(path))) << m_form->windowTitle().toStdString();
        EXPECT_TRUE(showsTheLfTable());
        triggerAction("SaveS1");
        EXPECT_EQ(test::TempDir::read(far), tableText({5})) << "Save wrote far/LvlTypes.txt";
        EXPECT_EQ(test::TempDir::read(tidied), tidiedBytes);
    }
    QDir::setCurrent(before);

    // The dialog then opens in the folder that holds the table, not in work.
    m_dialogs.setNextAnswer(std::nullopt);
    triggerAction("OpenO1");
    EXPECT_EQ(m_dialogs.requests().back().directory, QString::fromStdString(m_base + "/far"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SystemPaths, ANameThatIsNoUtf8OpensAndSavesItsOwnFile) {
    // caf\xe9.txt, the Latin-1 café, which the toolkit shows as caf\ufffd.txt, the
    // name of the other file here.
    const std::string latin1 = m_base + "/caf\xe9.txt";
    const std::string replacement = m_base + "/caf\xef\xbf\xbd.txt";
    writeOtherTable(replacement);
    const std::pair<const char*, std::function<void()>> sources[] = {
        {"the command line", [&] { startWith(latin1); }},
        {"a drop", [&] { ASSERT_TRUE(drop(grid()->viewport(), *fileDragged(latin1))); }},
    };
    for (const auto& [source, open] : sources) {
        SCOPED_TRACE(source);
        writeLfTable(latin1);
        m_form->setWindowTitle(QStringLiteral("Quorvel Calc"));
        open();
        EXPECT_TRUE(waitForTitle(caption(m_base + "/caf\\xe9.txt")))
            << m_form->windowTitle().toStdString();
        EXPECT_TRUE(showsTheLfTable());
        triggerAction("SaveS1");
        EXPECT_EQ(test::TempDir::read(latin1), tableText({5}));
        EXPECT_EQ(test::TempDir::read(replacement), tableText({0}));
    }
    EXPECT_TRUE(boxes().empty());

    // One that names no file is named in the error box as the caption would name it.
    startWith(m_base + "/caf\xe8.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes().empty(); }, 2000));
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Cannot open file %1.")
                                   .arg(QString::fromStdString(m_base + "/caf\\xe8.txt")));
}

TEST_F(SystemPaths, TheDialogOpensTheFileItShowsAndRefusesANameItShowsForTwo) {
    // In a folder that is no UTF-8 either, the Latin-1 T\xe4belle.
    const std::string folder = m_base + "/T\xe4"
                                        "belle";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string inFolder = folder + "/LvlTypes.txt";
    writeLfTable(inFolder);
    openTable(platform::fromFilePath(inFolder));
    EXPECT_EQ(m_form->windowTitle(), caption(m_base + "/T\\xe4belle/LvlTypes.txt"))
        << m_form->windowTitle().toStdString();
    EXPECT_TRUE(showsTheLfTable());

    const std::string latin1 = m_base + "/caf\xe9.txt";
    const QString shown = platform::fromFilePath(latin1); // caf\ufffd.txt
    writeLfTable(latin1);
    openTable(shown);
    EXPECT_EQ(m_form->windowTitle(), caption(m_base + "/caf\\xe9.txt"));
    EXPECT_TRUE(showsTheLfTable());

    // With caf\xe8.txt beside it the dialog shows two files alike: neither is opened or
    // written.
    const std::string second = m_base + "/caf\xe8.txt";
    writeOtherTable(second);
    openTable(shown);
    m_dialogs.setNextAnswer(shown);
    triggerAction("SaveAs1");
    ASSERT_EQ(boxes().size(), 2U);
    const QString named = QString::fromStdString(m_base) + QStringLiteral("/caf\uFFFD.txt");
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Cannot open file %1.").arg(named));
    EXPECT_EQ(boxes()[1].text, QStringLiteral("Cannot create file %1.").arg(named));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Calc Quorvel"));
    EXPECT_TRUE(showsTheLfTable()) << "the grid keeps its cells";
    EXPECT_EQ(test::TempDir::read(second), tableText({0}));
    triggerAction("SaveS1");
    EXPECT_EQ(test::TempDir::read(latin1), tableText({5})) << "Save still writes the table";
}
#endif

} // namespace
} // namespace quorvel

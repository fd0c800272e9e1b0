#include "table/TableDocument.h"
#include "table/files/FileIo.h"
#include "table/files/TableError.h"
#include "table/files/TemporaryName.h"
#include "table/files/WinFiles.h"
#include "tests/support/FileReaderBytes.h"
#include "tests/support/SavedBytes.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace quorvel {
namespace {

using quorvel::replaceFileWith;
using test::bytesOf;
using test::replaceFileWith;

namespace fs = std::filesystem;

std::wstring wide(const std::string& utf8) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(),
                          length);
    return result;
}

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The message a failing call throws, or "" when it did not fail.
template <typename Call> std::string messageOf(Call call) {
    try {
        call();
    } catch (const TableError& error) {
        return error.what();
    }
    return {};
}

// The lines of the table at pathUtf8 as the window's Load gives them.
std::vector<std::string> linesOf(const std::string& pathUtf8) {
    TableDocument document;
    document.Load(pathUtf8);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < document.MyEdit().lineCount(); ++i) {
        lines.emplace_back(document.MyEdit().line(i));
    }
    return lines;
}

using Lines = std::vector<std::string>;

// A fresh folder per test, removed with everything in it.
class WinFileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("quorvel-") + info->name());
        m_dir.replace_filename(m_dir.filename().string() + "-" +
                               std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // A UTF-8 path in the test's folder.
    std::string path(const std::string& nameUtf8) const { return utf8(m_dir) + "\\" + nameUtf8; }

    void write(const std::string& pathUtf8, const std::string& content) const {
        replaceFileWith(pathUtf8, content);
    }

    // Wine's ReplaceFileW keeps its own backup, "rf*.tmp", beside the file and leaves it
    // there when the replace fails; Windows makes none. Only that one is overlooked.
    std::vector<std::wstring> folderNames() const {
        std::vector<std::wstring> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::wstring name = entry.path().filename().wstring();
            if (!(underWine() && name.starts_with(L"rf") && name.ends_with(L".tmp"))) {
                names.push_back(name);
            }
        }
        return names;
    }

    static bool underWine() {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }

    fs::path m_dir;
};

// The file index of the file at pathUtf8, which tells a file written in place from a new
// one; 0 where it cannot be read.
std::uint64_t fileIndexOf(const std::string& pathUtf8) {
    const std::optional<FileStamp> stamp = win::stampAt(wide(pathUtf8));
    return stamp ? stamp->file : 0;
}

// A handle held open the way another program would hold the file.
class OtherProgramHandle {
public:
    OtherProgramHandle(const std::string& pathUtf8, DWORD access, DWORD share)
        : m_handle(::CreateFileW(wide(pathUtf8).c_str(), access, share, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    OtherProgramHandle(const OtherProgramHandle&) = delete;
    OtherProgramHandle& operator=(const OtherProgramHandle&) = delete;
    ~OtherProgramHandle() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(m_handle);
        }
    }
    bool open() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

TEST_F(WinFileIoTest, NamesOutsideTheAnsiCodePageOpen) {
    const std::string names[] = {
        "LvlTypes.txt",
        "\xD0\xA2\xD0\xB0\xD0\xB1\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0.txt",      // Cyrillic
        "\xE8\xA1\xA8 \xE3\x83\x86\xE3\x83\xBC\xE3\x83\x96\xE3\x83\xAB.txt", // CJK, a space
        "\xF0\x9F\x8E\xB2 dice.txt", // outside the BMP: a surrogate pair
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        write(file, "Name\tA\r\nRow\t\xE9\x01\xFF\r\n");
        // The file really carries the name, not a code-page guess at it.
        EXPECT_NE(::GetFileAttributesW(wide(file).c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(linesOf(file), (Lines{"Name\tA", "Row\t\xE9\x01\xFF"}));
    }
}

TEST_F(WinFileIoTest, PathsThatAreNotUtf8AreRefused) {
    const std::string file = path("bad\xC3(name.txt");
    EXPECT_EQ(messageOf([&] { FileReader opened(file); }), "Cannot open file " + file);
    EXPECT_EQ(messageOf([&] { replaceFileWith(file, "x"); }), "Cannot create file " + file);
    EXPECT_TRUE(folderNames().empty());
}

TEST_F(WinFileIoTest, LoadSharesWithReadersButNotWriters) {
    const std::string file = path("LvlTypes.txt");
    write(file, "a\tb\r\n");
    {
        const OtherProgramHandle reader(file, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(reader.open());
        const FileReader opened(file);
        EXPECT_EQ(bytesOf(opened), "a\tb\r\n");
    }
    {
        const OtherProgramHandle writer(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.open());
        EXPECT_EQ(messageOf([&] { FileReader opened(file); }), "Cannot open file " + file);
    }
}

TEST_F(WinFileIoTest, LoadRefusesWhatIsNotADiskFile) {
    const std::string folder = utf8(m_dir);
    const std::string notFiles[] = {folder, "NUL", "\\\\.\\NUL", "CONIN$", path("missing.txt"), ""};
    for (const std::string& notFile : notFiles) {
        SCOPED_TRACE(notFile);
        EXPECT_EQ(messageOf([&] { FileReader opened(notFile); }), "Cannot open file " + notFile);
    }
}

TEST_F(WinFileIoTest, SaveRefusesFoldersAndMissingFolders) {
    const std::string targets[] = {utf8(m_dir), path("no such folder\\LvlTypes.txt")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_EQ(messageOf([&] { replaceFileWith(target, "x"); }), "Cannot create file " + target);
    }
    EXPECT_TRUE(folderNames().empty());
}

TEST_F(WinFileIoTest, SaveKeepsTheAttributesOfTheFileItReplaces) {
    const std::string file = path("LvlTypes.txt");
    write(file, "old\r\n");
    ASSERT_TRUE(::SetFileAttributesW(wide(file).c_str(), FILE_ATTRIBUTE_HIDDEN));
    replaceFileWith(file, "new\r\n");
    EXPECT_EQ(bytesOf(file), "new\r\n");
    const DWORD attributes = ::GetFileAttributesW(wide(file).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(folderNames(), std::vector<std::wstring>{L"LvlTypes.txt"});
}

// Another program has the table open and does not let it be deleted or renamed, so that
// the replace is refused: one that lets others write (as fopen and Python's open do) gets
// the table written in place, the same file; one that lets no one write keeps it from the
// save. Nothing is left beside it either way.
TEST_F(WinFileIoTest, AReaderThatDoesNotShareDeletingGetsTheTableWrittenInPlace) {
    struct Case {
        const char* name;
        DWORD share;
        std::string message; // with %s for the path
    };
    const Case cases[] = {
        {"a reader that shares writing", FILE_SHARE_READ | FILE_SHARE_WRITE, ""},
        {"a reader that shares reading only", FILE_SHARE_READ, "Cannot create file %s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("LvlTypes.txt");
        const std::string original = "title\r\nrow\t1\r\n";
        write(file, original);
        const std::uint64_t before = fileIndexOf(file);
        std::string message;
        {
            const OtherProgramHandle holder(file, GENERIC_READ, c.share);
            ASSERT_TRUE(holder.open());
            message = messageOf([&] { replaceFileWith(file, "replacement\r\n"); });
        }
        std::string expected = c.message;
        if (const std::size_t at = expected.find("%s"); at != std::string::npos) {
            expected.replace(at, 2, file);
        }
        EXPECT_EQ(message, expected);
        EXPECT_EQ(bytesOf(file), expected.empty() ? "replacement\r\n" : original);
        EXPECT_EQ(fileIndexOf(file), before);
        EXPECT_EQ(folderNames(), std::vector<std::wstring>{L"LvlTypes.txt"});
    }
}

// Stands in for ReplaceFileW while it lives, with an outcome its documentation names that
// Wine never gives: what it does to the files, and the error it ends with.
class ReplaceFileStandIn {
public:
    using Outcome =
        std::function<DWORD(const std::wstring& replaced, const std::wstring& replacement,
                            const std::wstring& backup, DWORD flags)>;
    explicit ReplaceFileStandIn(Outcome outcome) : m_previous(win::replaceFile) {
        current() = std::move(outcome);
        win::replaceFile = &standIn;
    }
    ReplaceFileStandIn(const ReplaceFileStandIn&) = delete;
    ReplaceFileStandIn& operator=(const ReplaceFileStandIn&) = delete;
    ~ReplaceFileStandIn() {
        win::replaceFile = m_previous;
        current() = nullptr;
    }

private:
    static Outcome& current() {
        static Outcome outcome;
        return outcome;
    }
    static BOOL WINAPI standIn(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                               LPVOID, LPVOID) {
        const DWORD error =
            current()(replaced, replacement, backup != nullptr ? backup : L"", flags);
        ::SetLastError(error);
        return error == ERROR_SUCCESS;
    }

    win::ReplaceFileFunction m_previous;
};

// Each failure of ReplaceFileW that its documentation names, the files arranged as it
// says: the table is its old bytes or its new ones under its own name, and nothing is left
// under a name the user does not know, or the message names it.
TEST_F(WinFileIoTest, EachDocumentedFailureOfTheReplaceLeavesTheTableWhole) {
    struct Case {
        const char* name;
        ReplaceFileStandIn::Outcome outcome;
        std::string message;    // with %s for the path of the old bytes
        std::string content;    // what the table then holds
        bool sameFile;          // written in place, the file the table was
        std::wstring kept = {}; // where the message names it: the name of the old bytes
        std::string table = "LvlTypes.txt";
    };
    // A name whose kept bytes' name, uncut, would be too long for the folder.
    const std::string longName = std::string(240, 'x') + ".txt";
    // 1177 where the table's name cannot be taken again by either file: a folder holds it.
    const ReplaceFileStandIn::Outcome oldUnderBackupAndNameTaken =
        [](const std::wstring& replaced, const std::wstring&, const std::wstring& backup, DWORD) {
            return ::MoveFileW(replaced.c_str(), backup.c_str()) &&
                           ::CreateDirectoryW(replaced.c_str(), nullptr)
                       ? ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
                       : ::GetLastError();
        };
    const Case cases[] = {
        // "The replacement file could not be moved. The replacement file still exists under
        // its original name [...]. The file to be replaced still exists with a different
        // name. If lpBackupFileName is specified, it will be the name of the replaced file."
        {"1177, the old file under the backup's name",
         [](const std::wstring& replaced, const std::wstring&, const std::wstring& backup, DWORD) {
             return ::MoveFileW(replaced.c_str(), backup.c_str())
                        ? ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
                        : ::GetLastError();
         },
         "Failed to Save Stream", "old\r\n", true},
        // The same, and the table's name cannot be taken again by either file.
        {"1177, and the table's name taken by a folder", oldUnderBackupAndNameTaken,
         "Failed to Save Stream. %t could not be put back as it was; its old content is in %s", "",
         false, L"LvlTypes.txt.quorvel-old"},
        {"1177, the table's name taken by a folder, and a long name", oldUnderBackupAndNameTaken,
         "Failed to Save Stream. %t could not be put back as it was; its old content is in %s", "",
         false, wide(longName.substr(0, 220) + ".quorvel-old"), longName},
        // "If lpBackupFileName was specified, the replaced and replacement files retain
        // their original file names."
        {"1176", [](auto&&...) { return DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT}; }, "", "new\r\n",
         true},
        // "The replaced file could not be deleted. The replaced and replacement files retain
        // their original file names": a folder where the user may create but not delete.
        {"1175", [](auto&&...) { return DWORD{ERROR_UNABLE_TO_REMOVE_REPLACED}; }, "", "new\r\n",
         true},
        // The security descriptor cannot be merged: asked not to ignore that, it fails and
        // leaves both files.
        {"a security descriptor that cannot be merged",
         [](const std::wstring&, const std::wstring&, const std::wstring&, DWORD flags) {
             return (flags & REPLACEFILE_IGNORE_MERGE_ERRORS) != 0 ? DWORD{ERROR_SUCCESS}
                                                                   : DWORD{ERROR_ACCESS_DENIED};
         },
         "", "new\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const std::string file = path(c.table);
        write(file, "old\r\n");
        const std::uint64_t before = fileIndexOf(file);
        std::string message;
        {
            const ReplaceFileStandIn standIn(c.outcome);
            message = messageOf([&] { replaceFileWith(file, "new\r\n"); });
        }
        std::vector<std::wstring> names = folderNames();
        std::string expected = c.message;
        if (const std::size_t at = expected.find("%t"); at != std::string::npos) {
            expected.replace(at, 2, file);
        }
        if (const std::size_t at = expected.find("%s"); at != std::string::npos) {
            // The old bytes under the backup's name, which the message gives.
            ASSERT_EQ(names.size(), 2u);
            const std::wstring backup = names[0] == wide(c.table) ? names[1] : names[0];
            ASSERT_TRUE(message.starts_with(expected.substr(0, at))) << message;
            const std::string keptAt = message.substr(at);
            EXPECT_TRUE(keptAt.ends_with("\\" + utf8(fs::path(backup)))) << keptAt;
            EXPECT_EQ(bytesOf(keptAt), "old\r\n");
            // Under a name that no later save takes for a stale temporary of the table's,
            // whatever process it was left by: the next save leaves it.
            EXPECT_EQ(backup, c.kept);
            EXPECT_EQ(temporaryOwner<wchar_t>(backup, wide(c.table), win::NameLimit), 0u);
            fs::remove(fs::path(wide(file)));
            replaceFileWith(file, "new\r\n");
            EXPECT_EQ(bytesOf(file), "new\r\n");
            EXPECT_EQ(bytesOf(keptAt), "old\r\n");
            continue;
        }
        EXPECT_EQ(message, expected);
        EXPECT_EQ(bytesOf(file), c.content);
        EXPECT_EQ(fileIndexOf(file) == before, c.sameFile);
        EXPECT_EQ(names, std::vector<std::wstring>{L"LvlTypes.txt"});
    }
}

// The names Windows keeps for devices, with any extension and in any case, name no file:
// Save As refuses them all alike and leaves nothing in the folder.
TEST_F(WinFileIoTest, SaveAsRefusesTheNamesOfDevices) {
    const std::string names[] = {"NUL",      "con.txt",        "Aux.LvlTypes.txt", "PRN",
                                 "COM1.txt", "com9",           "LPT1.tab.txt",     "lpt9",
                                 "NUL .txt", "COM\xC2\xB9.txt"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        EXPECT_EQ(messageOf([&] { replaceFileWith(file, "x"); }), "Cannot create file " + file);
    }
    EXPECT_EQ(messageOf([&] { replaceFileWith("NUL", "x"); }), "Cannot create file NUL");
    EXPECT_TRUE(folderNames().empty());
    // Names that only begin like them are tables as any other.
    for (const char* name : {"CONSOLE.txt", "COM10.txt", "NULL.txt", "LPT.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(messageOf([&] { replaceFileWith(path(name), "x"); }), "");
    }
}

TEST_F(WinFileIoTest, SaveCreatesAFileThatDidNotExist) {
    const std::string file = path("new.txt");
    replaceFileWith(file, std::string(3 * 65536 + 7, '\t'));
    EXPECT_EQ(bytesOf(file), std::string(3 * 65536 + 7, '\t'));
    replaceFileWith(file, "");
    EXPECT_EQ(bytesOf(file), "");
    EXPECT_EQ(folderNames(), std::vector<std::wstring>{L"new.txt"});
}

// A writer that has the table open keeps it from the save, as it keeps it from Load, even
// one that shares everything: the save is refused before anything is written, whichever
// way it would take. A reader that shares everything keeps nothing from it, written in
// place too.
TEST_F(WinFileIoTest, SaveRefusesATableThatAWriterHasOpen) {
    const std::string file = path("LvlTypes.txt");
    const std::string second = path("second link.txt");
    write(file, "old\r\n");
    const bool linked = ::CreateHardLinkW(wide(second).c_str(), wide(file).c_str(), nullptr);
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        if (inPlace && !linked) {
            continue;
        }
        const std::string table = inPlace ? second : path("plain.txt");
        write(table, "old\r\n");
        constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        {
            const OtherProgramHandle writer(table, GENERIC_WRITE, ShareAll);
            ASSERT_TRUE(writer.open());
            EXPECT_EQ(messageOf([&] { FileReader opened(table); }), "Cannot open file " + table);
            EXPECT_EQ(messageOf([&] { replaceFileWith(table, "new\r\n"); }),
                      "Cannot create file " + table);
        }
        EXPECT_EQ(bytesOf(table), "old\r\n");
        {
            const OtherProgramHandle reader(table, GENERIC_READ, ShareAll);
            ASSERT_TRUE(reader.open());
            EXPECT_EQ(messageOf([&] { replaceFileWith(table, "new\r\n"); }), "");
        }
        EXPECT_EQ(bytesOf(table), "new\r\n");
    }
    std::vector<std::wstring> expected = {L"LvlTypes.txt", L"plain.txt"};
    if (linked) {
        expected.emplace_back(L"second link.txt");
    }
    EXPECT_EQ(folderNames(), expected);
}

// The owner's "do not touch": the read-only attribute refuses the save and the file stays.
TEST_F(WinFileIoTest, SaveRefusesAReadOnlyFile) {
    const std::string file = path("LvlTypes.txt");
    write(file, "old\r\n");
    ASSERT_TRUE(::SetFileAttributesW(wide(file).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(messageOf([&] { replaceFileWith(file, "new\r\n"); }), "Cannot create file " + file);
    EXPECT_EQ(bytesOf(file), "old\r\n");
    EXPECT_NE(::GetFileAttributesW(wide(file).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(folderNames(), std::vector<std::wstring>{L"LvlTypes.txt"});
    ::SetFileAttributesW(wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A new file would leave the second name with the old content: the save writes the file
// itself, and a failing one puts its bytes back.
TEST_F(WinFileIoTest, SaveWritesAFileWithASecondLinkInPlace) {
    const std::string file = path("LvlTypes.txt");
    const std::string second = path("second link.txt");
    write(file, "old\r\n");
    if (!::CreateHardLinkW(wide(second).c_str(), wide(file).c_str(), nullptr)) {
        GTEST_SKIP() << "no hard links here";
    }
    replaceFileWith(file, "new\r\n");
    EXPECT_EQ(bytesOf(file), "new\r\n");
    EXPECT_EQ(bytesOf(second), "new\r\n");

    const std::string longer(100000, 'x');
    EXPECT_EQ(messageOf([&] {
                  replaceFileWith(file, [&](const ByteSink& sink) {
                      sink(longer);
                      throw TableError::failedToSave();
                  });
              }),
              "Failed to Save Stream");
    EXPECT_EQ(bytesOf(second), "new\r\n");
    EXPECT_EQ(folderNames(), (std::vector<std::wstring>{L"LvlTypes.txt", L"second link.txt"}));
}

// A save that fails part way leaves nothing beside the file.
TEST_F(WinFileIoTest, ASaveFailedPartWayLeavesNothingBeside) {
    const std::string file = path("LvlTypes.txt");
    write(file, "old\r\n");
    EXPECT_EQ(messageOf([&] {
                  replaceFileWith(file, [](const ByteSink& sink) {
                      sink(std::string(200000, 'n'));
                      throw TableError::failedToSave();
                  });
              }),
              "Failed to Save Stream");
    EXPECT_EQ(bytesOf(file), "old\r\n");
    EXPECT_EQ(folderNames(), std::vector<std::wstring>{L"LvlTypes.txt"});
}

// Nor does one whose process ends part way: the system removes the new file with it. The
// process is a death test's child, which runs this test again up to the save; the folder
// has a fixed name, so that the child saves into the one this test looks at.
TEST(WinKilledSave, ASaveWhoseProcessEndsPartWayLeavesNothingBeside) {
    const fs::path folder = fs::temp_directory_path() / "quorvel-killed-save";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string file = utf8(folder) + "\\LvlTypes.txt";
    replaceFileWith(file, "old\r\n");

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(replaceFileWith(file,
                                [](const ByteSink& sink) {
                                    sink(std::string(200000, 'n'));
                                    ::TerminateProcess(::GetCurrentProcess(), 3);
                                }),
                ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(bytesOf(file), "old\r\n");
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().wstring());
    }
    EXPECT_EQ(names, std::vector<std::wstring>{L"LvlTypes.txt"});
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Left by a save killed in the instant before the replace: the next save removes the
// table's temporaries whose process has ended and that nobody holds, and nothing else.
TEST_F(WinFileIoTest, ASaveRemovesTheTablesStaleTemporaries) {
    const std::string file = path("LvlTypes.txt");
    write(file, "old\r\n");
    // Process numbers are multiples of four below 2^26 or so; this one runs nowhere.
    const std::string stale = path(".LvlTypes.txt.quorvel-4194303-0.tmp");
    const std::string held = path(".LvlTypes.txt.quorvel-4194303-1.tmp");
    const std::string others[] = {
        path(".Other.txt.quorvel-4194303-0.tmp"), path("LvlTypes.txt.quorvel-4194303-0.tmp"),
        path(".LvlTypes.txt.quorvel-4194303-0.bak"),
        // A user's own, of another form than the program's.
        path(".LvlTypes.txt.quorvel-backup.tmp"), path(".LvlTypes.txt.quorvel-04194303-0.tmp")};
    for (const std::string& name : {stale, held}) {
        write(name, "left");
    }
    for (const std::string& name : others) {
        write(name, "someone else's");
    }
    {
        const OtherProgramHandle holder(held, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(holder.open());
        replaceFileWith(file, "new\r\n");
    }
    EXPECT_EQ(bytesOf(file), "new\r\n");
    EXPECT_EQ(::GetFileAttributesW(wide(stale).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(::GetFileAttributesW(wide(held).c_str()), INVALID_FILE_ATTRIBUTES);
    for (const std::string& name : others) {
        EXPECT_NE(::GetFileAttributesW(wide(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    }
}

} // namespace
} // namespace quorvel

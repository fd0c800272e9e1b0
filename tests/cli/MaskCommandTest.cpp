#include "table/files/MemoryCheck.h"
#include "tests/support/ProgramText.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextDifference.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramCopy.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using test::TempDir;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

#ifdef _WIN32
std::wstring wide(const std::string& text) {
    const int size = static_cast<int>(text.size());
    std::wstring result(
        static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(),
                          static_cast<int>(result.size()));
    return result;
}

// One argument quoted the way the C runtime splits a command line again.
std::wstring quoted(const std::wstring& arg) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

// A file handle the child inherits as its standard output or error.
HANDLE inheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

Outcome runMask(const TempDir& dir, const std::vector<std::string>& args,
                const std::string& outPath = "") {
    const std::string out = outPath.empty() ? dir.file("stdout") : outPath;
    const std::string err = dir.file("stderr");
    std::wstring commandLine = quoted(wide(QUORVEL_MASK_PROGRAM));
    for (const std::string& arg : args) {
        commandLine += L" " + quoted(wide(arg));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = inheritableFile(out);
    startup.hStdError = inheritableFile(err);
    PROCESS_INFORMATION process{};
    Outcome outcome;
    const bool started =
        ::CreateProcessW(wide(QUORVEL_MASK_PROGRAM).c_str(), commandLine.data(), nullptr, nullptr,
                         TRUE, 0, nullptr, nullptr, &startup, &process);
    const DWORD why = ::GetLastError();
    if (started) {
        DWORD status = 0;
        if (::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(process.hProcess, &status)) {
            outcome.status = static_cast<int>(status);
        }
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(startup.hStdOutput);
    ::CloseHandle(startup.hStdError);
    if (!started) {
        outcome.err = "cannot run " QUORVEL_MASK_PROGRAM ": error " + std::to_string(why);
        return outcome;
    }
    if (outPath.empty()) {
        outcome.out = TempDir::read(out);
    }
    outcome.err = TempDir::read(err);
    return outcome;
}
#else
// In a child: what failed and why on its standard error, and the status to end with.
int childFailed(const std::string& what, int status) {
    const std::string text = what + ": " + std::strerror(errno) + "\n";
    const ssize_t ignored = ::write(2, text.data(), text.size());
    (void)ignored;
    return status;
}

// Runs program with args in a child made ready by setUp, its output caught in files of dir
// (or outPath). setUp gives what it could not do ("" when all is ready), which the child
// reports with the system's reason and status 126; a program that cannot be run is
// reported so with 127. A child ended by a signal has 128 + the signal as its status, as a
// shell gives it.
Outcome runProgramInChild(const TempDir& dir, const std::string& program,
                          const std::vector<std::string>& args,
                          const std::function<std::string()>& setUp,
                          const std::string& outPath = "") {
    const std::string out = outPath.empty() ? dir.file("stdout") : outPath;
    const std::string err = dir.file("stderr");
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) {
            _exit(childFailed("cannot catch the output in " + dir.path(), 126));
        }
        if (const std::string failed = setUp(); !failed.empty()) {
            _exit(childFailed(failed, 126));
        }
        ::execv(program.c_str(), argv.data());
        _exit(childFailed("cannot run " + program, 127));
    }
    Outcome outcome;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (outPath.empty()) {
        outcome.out = TempDir::read(out);
    }
    outcome.err = TempDir::read(err);
    return outcome;
}

// The built quorvel-mask in such a child.
Outcome runMaskInChild(const TempDir& dir, const std::vector<std::string>& args,
                       const std::function<std::string()>& setUp, const std::string& outPath = "") {
    return runProgramInChild(dir, QUORVEL_MASK_PROGRAM, args, setUp, outPath);
}

// The same in a child as the test runner leaves it.
Outcome runMask(const TempDir& dir, const std::vector<std::string>& args,
                const std::string& outPath = "") {
    return runMaskInChild(
        dir, args, [] { return std::string(); }, outPath);
}
#endif

// A record: name, a second field, the 32 mask fields, two more.
std::string record(const std::string& name, const std::string& maskFields) {
    std::string line = name + "\tdescription";
    for (const char flag : maskFields) {
        line += flag == '-' ? "\t" : std::string("\t") + flag;
    }
    return line + "\tcol35\tcol36";
}

class MaskCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string zeros(32, '0');
        std::string lines = "Name\tDesc\r\n";
        lines += record("none", zeros) + "\r\n";                // line 2: 0
        lines += record("first", "1" + zeros.substr(1)) + "\n"; // line 3: 1
        lines += record("last", zeros.substr(1) + "1") + "\r";  // line 4: bit 31
        lines += record("Gr\xfc\xdf"
                        "e 0",
                        "-" + zeros.substr(1)) +
                 "\r\n";                                         // line 5: 1
        lines += "\r\n";                                         // line 6: empty
        lines += std::string(5000, 'n') + "\t" + zeros + "\r\n"; // line 7: cut at 4096
        m_table = m_dir.file("LvlTypes.txt");
        TempDir::write(m_table, lines);
    }

    TempDir m_dir;
    std::string m_table;
};

TEST_F(MaskCommandTest, PrintsEveryLineAfterTheTitle) {
    const Outcome outcome = runMask(m_dir, {m_table});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, "2\tnone\t0\n"
                           "3\tfirst\t1\n"
                           "4\tlast\t-2147483648\n"
                           "5\tGr\xfc\xdf"
                           "e 0\t1\n"
                           "6\t\t-1\n"
                           "7\t\t-1\n");
}

TEST_F(MaskCommandTest, PrintsTheMaskOfOneLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"2", "0\n"},    {"4", "-2147483648\n"},
        {"5", "1\n"},    {"1", "-1\n"},
        {"8", "-1\n"},   {"007", "-1\n"},
        {"0003", "1\n"}, {"99999999999999999999999999", "-1\n"}, // past any file's end
    };
    for (const auto& [line, mask] : cases) {
        const Outcome outcome = runMask(m_dir, {m_table, line});
        EXPECT_EQ(outcome.status, 0) << line;
        EXPECT_EQ(outcome.out, mask) << line;
    }
}

TEST_F(MaskCommandTest, ATitleOnlyOrEmptyFilePrintsNothing) {
    for (const char* content : {"", "Name\tDesc\r\n"}) {
        TempDir::write(m_dir.file("small.txt"), content);
        const Outcome outcome = runMask(m_dir, {m_dir.file("small.txt")});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(MaskCommandTest, MoreLinesThanTheGridHoldsAreAllPrinted) {
    std::string lines = "Name\r\n";
    for (int line = 2; line <= 100; ++line) {
        lines += record("r" + std::to_string(line), std::string(32, '0')) + "\r\n";
    }
    TempDir::write(m_table, lines);
    const Outcome outcome = runMask(m_dir, {m_table});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("\n40\tr40\t0\n"), std::string::npos);
    EXPECT_TRUE(outcome.out.ends_with("\n100\tr100\t0\n"));
}

// Excel's "Unicode Text", UTF-16 LE, prints what the same table prints as 8-bit text in the
// program's code page, whole or a line at a time: no line of NUL bytes, no mask of
// empty cells.
TEST_F(MaskCommandTest, AUnicodeTablePrintsWhatItsTextPrints) {
    const std::string utf8 =
        "ID\tName\tb0\tb1\tb2\r\n1\tCaf\u00e9\t1\t0\t1\r\n"
        "2\t\u041f\u0435\u0449\u0435\u0440\u0430\t0\t0\t1\r\n3\t\u68ee\u6797\t1\t1\t\r\n"
        "4\t\"Dragon \"\"F\u00e1fnir\"\"\"\t\uff10\t1\t0\r\n";
    const std::string cp1252 = "ID\tName\tb0\tb1\tb2\r\n1\tCaf\xe9\t1\t0\t1\r\n"
                               "2\t??????\t0\t0\t1\r\n3\t??\t1\t1\t\r\n"
                               "4\t\"Dragon \"\"F\xe1"
                               "fnir\"\"\"\t?\t1\t0\r\n";
    const std::optional<std::string> text = test::programText(utf8, cp1252);
    if (!text) {
        GTEST_SKIP() << test::noExpectationsForCodePage();
    }
    TempDir::write(m_table, *text);
    const std::string unicode = QUORVEL_FIXTURES_DIR "/excel-unicode-text.txt";
    for (const std::vector<std::string>& line : {std::vector<std::string>{}, {"3"}}) {
        std::vector<std::string> args{unicode};
        args.insert(args.end(), line.begin(), line.end());
        const Outcome outcome = runMask(m_dir, args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        args.front() = m_table;
        EXPECT_EQ(outcome.out, runMask(m_dir, args).out);
    }
    EXPECT_EQ(runMask(m_dir, {unicode}).out.substr(0, 3), "2\t1");
}

TEST_F(MaskCommandTest, ATableOfAnyNameOpens) {
    // Cyrillic and a character outside the Basic Multilingual Plane, in UTF-8.
    const std::u8string name = u8"\u0422\u0430\u0431\u043b\u0438\u0446\u0430 \U0001F3B2.txt";
    std::filesystem::rename(m_table, std::filesystem::path(m_dir.path()) / name);
    const Outcome outcome =
        runMask(m_dir, {m_dir.file(std::string(name.begin(), name.end())), "4"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "-2147483648\n");
}

TEST_F(MaskCommandTest, AnErrorIsToldAsTheWindowWouldAndExitsWithOne) {
    const std::string missing = m_dir.file("missing.txt");
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/zero";
#endif
    const std::vector<std::vector<std::string>> calls = {
        {missing}, {missing, "2"}, {m_dir.path()}, {device}};
    for (const std::vector<std::string>& call : calls) {
        const Outcome outcome = runMask(m_dir, call);
        EXPECT_EQ(outcome.status, 1) << call[0];
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "quorvel-mask: Cannot open file " + call[0] + ".\n");
    }
}

// Windows has no device that fails every write, as /dev/full does.
#ifndef _WIN32
TEST_F(MaskCommandTest, AFailedWriteOfTheOutputIsAnError) {
    const Outcome outcome = runMask(m_dir, {m_table}, "/dev/full");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("quorvel-mask: ")) << outcome.err;
}
#endif

#ifndef _WIN32
// Adds to the sanitizer's options of a program about to start.
void addSanitizerOptions(const std::string& more) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(sanitizer ? sanitizer : "") + ":" + more;
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
}

// Runs program (a copy of quorvel-mask that nobody may run) as the user nobody allowed no
// process beyond itself, so that no thread can be started: a container's limit, or a user
// who has reached ulimit -u.
Outcome runMaskWithoutThreads(const TempDir& dir, const std::string& program,
                              const std::string& table) {
    return runProgramInChild(dir, program, {table}, []() -> std::string {
        if (!test::becomeUser(test::Nobody)) {
            return "cannot become the user nobody";
        }
        if (!test::allowNoMoreProcesses()) {
            return "cannot limit the processes of nobody";
        }
        // LeakSanitizer, where the program is built with it, needs a thread of its own
        // to check at exit; the check is the other tests' to make.
        addSanitizerOptions("detect_leaks=0");
        return "";
    });
}

TEST_F(MaskCommandTest, WithoutThreadsTheSameLinesArePrinted) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run a child as another user, whose processes are few";
    }
    // A table of many ranges, readable by nobody, and a copy of the program nobody may
    // run: the build may lie where only its owner may go.
    std::string lines = "Name\r\n";
    for (int line = 2; line <= 20000; ++line) {
        lines += record("r" + std::to_string(line), std::string(31, '0') + "1") + "\n";
    }
    TempDir::write(m_table, lines);
    ASSERT_EQ(::chmod(m_dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(m_table.c_str(), 0644), 0);
    const test::ProgramCopy program(QUORVEL_MASK_PROGRAM);
    for (const auto& [path, access] : {std::pair{program.path(), X_OK}, std::pair{m_table, R_OK}}) {
        if (const std::string why = test::whyUserCannotReach(test::Nobody, path, access);
            !why.empty()) {
            GTEST_SKIP() << why << " (the temporary folder must be open to every user)";
        }
    }
    const Outcome threaded = runMask(m_dir, {m_table});
    ASSERT_EQ(threaded.status, 0);
    const Outcome alone = runMaskWithoutThreads(m_dir, program.path(), m_table);
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(alone.err, "");
    EXPECT_TRUE(test::sameText(alone.out, threaded.out));
    EXPECT_TRUE(alone.out.ends_with("\n20000\tr20000\t-2147483648\n"));
}
#endif

#ifndef _WIN32
// Past a file-size limit (ulimit -f) the output fails as any failed write does, under
// SIGXFSZ as a shell leaves it, whose default would end the program part way.
TEST_F(MaskCommandTest, OutputPastTheFileSizeLimitIsAFailedWrite) {
    std::string lines = "Name\r\n";
    for (int line = 2; line <= 20000; ++line) {
        lines += record("r" + std::to_string(line), std::string(32, '0')) + "\n";
    }
    TempDir::write(m_table, lines);
    const Outcome outcome = runMaskInChild(m_dir, {m_table}, []() -> std::string {
        constexpr rlim_t Limit = 64 * 1024;
        const rlimit limit{Limit, Limit};
        if (std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return "cannot limit the file size";
        }
        return "";
    });
    EXPECT_EQ(outcome.status, 1) << "128 + " << SIGXFSZ << " is the end by SIGXFSZ";
    EXPECT_EQ(outcome.err, "quorvel-mask: Cannot write the output.\n");
}

// A child whose allocations are bounded to megabytes: its address space, or under
// AddressSanitizer (whose shadow takes address space of its own) the largest allocation,
// where one beyond it ends the program.
std::function<std::string()> withMemoryBound(int megabytes) {
    return [megabytes]() -> std::string {
#if QUORVEL_ASAN
        addSanitizerOptions("allocator_may_return_null=1:max_allocation_size_mb=" +
                            std::to_string(megabytes));
        return "";
#else
        const rlim_t bound = static_cast<rlim_t>(megabytes) << 20;
        const rlimit limit{bound, bound};
        return ::setrlimit(RLIMIT_AS, &limit) == 0 ? "" : "cannot bound the address space";
#endif
    };
}

// An RTF document's text is held whole: one whose text could take all the memory left is
// refused before its buffer is asked for. The child's memory is bounded, so that a read
// that went ahead would fail, not fill the machine.
TEST_F(MaskCommandTest, AnRtfDocumentTooLargeForTheMemoryLeftFailsToLoad) {
#if QUORVEL_TSAN
    GTEST_SKIP() << "ThreadSanitizer's shadow memory holds under no address-space limit";
#endif
    const std::optional<std::uint64_t> available = availableMemory();
    ASSERT_TRUE(available);
    TempDir::write(m_table, "{\\rtf1\\ansi Name\\par ");
    if (::truncate(m_table.c_str(), static_cast<off_t>(*available / 2)) != 0) {
        GTEST_SKIP() << "this file system holds no file of " << *available / 2 << " bytes";
    }
    const Outcome outcome = runMaskInChild(m_dir, {m_table}, withMemoryBound(4096));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quorvel-mask: Failed to Load Stream.\n");
}

// Memory that runs out all the same, though the system had it to give, is a failed load
// too, whether every line or one is asked for: a UTF-16 table is held as its text.
TEST_F(MaskCommandTest, MemoryRunningOutWhileTheTableIsReadIsAFailedLoad) {
#if QUORVEL_ASAN
    GTEST_SKIP() << "AddressSanitizer ends the program at an allocation it cannot make "
                    "instead of throwing";
#endif
#if QUORVEL_TSAN
    GTEST_SKIP() << "ThreadSanitizer's shadow memory holds under no address-space limit";
#endif
    constexpr off_t Size = off_t{512} << 20;
    const std::optional<std::uint64_t> available = availableMemory();
    ASSERT_TRUE(available);
    if (*available < 8 * static_cast<std::uint64_t>(Size)) {
        GTEST_SKIP() << "the memory check would refuse the table before it is read";
    }
    TempDir::write(m_table, std::string("\xff\xfeN\0\r\0\n\0", 8));
    ASSERT_EQ(::truncate(m_table.c_str(), Size), 0);
    for (const std::vector<std::string>& lines : {std::vector<std::string>{}, {"2"}}) {
        std::vector<std::string> args{m_table};
        args.insert(args.end(), lines.begin(), lines.end());
        const Outcome outcome = runMaskInChild(m_dir, args, withMemoryBound(256));
        EXPECT_EQ(outcome.status, 1) << lines.size();
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "quorvel-mask: Failed to Load Stream.\n");
    }
}
#endif

// A path in an error is shown as an argument in a usage error is: no line break, escape
// sequence or stray byte reaches the terminal as it is.
TEST_F(MaskCommandTest, APathInAnErrorShowsItsControlCharactersAsHex) {
    const std::pair<std::string, std::string> names[] = {
        {"two\nlines.txt", "two\\x0alines.txt"},
        {"\x1b]0;title\x07\x1b[2J.txt", "\\x1b]0;title\\x07\\x1b[2J.txt"},
#ifndef _WIN32
        {"caf\xe9.txt", "caf\\xe9.txt"}, // no UTF-8, as only Linux names can be
#endif
    };
    for (const auto& [name, shown] : names) {
        const Outcome outcome = runMask(m_dir, {m_dir.file(name)});
        EXPECT_EQ(outcome.status, 1) << shown;
        EXPECT_EQ(outcome.err, "quorvel-mask: Cannot open file " + m_dir.file(shown) + ".\n");
    }
}

TEST_F(MaskCommandTest, AWrongCallSaysWhatIsWrongThenPrintsTheUsageAndExitsWithTwo) {
    const struct {
        std::vector<std::string> call;
        std::string what;
    } calls[] = {
        {{}, "FILE is missing."},
        {{"--"}, "FILE is missing."},
        {{m_table, "0"}, "LINE must be a line number from 1, not '0'."},
        {{m_table, "-1"}, "LINE must be a line number from 1, not '-1'."},
        {{m_table, "+2"}, "LINE must be a line number from 1, not '+2'."},
        {{m_table, "2x"}, "LINE must be a line number from 1, not '2x'."},
        {{m_table, "abc"}, "LINE must be a line number from 1, not 'abc'."},
        {{m_table, ""}, "LINE must be a line number from 1, not ''."},
        {{m_table, "1\n2"}, "LINE must be a line number from 1, not '1\\x0a2'."},
        {{m_table, "2", "3"}, "one FILE and at most one LINE, not also '3'."},
        {{"-x", m_table}, "unknown option '-x'."},
        {{m_table, "--verbose"}, "unknown option '--verbose'."},
        {{"--verbose"}, "unknown option '--verbose'."},
    };
    for (const auto& [call, what] : calls) {
        const Outcome outcome = runMask(m_dir, call);
        EXPECT_EQ(outcome.status, 2) << testing::PrintToString(call);
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(outcome.err.starts_with("quorvel-mask: " + what +
                                            "\nUsage: quorvel-mask FILE [LINE]\n"))
            << outcome.err;
    }
}

TEST_F(MaskCommandTest, HelpAndVersion) {
    const Outcome help = runMask(m_dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: quorvel-mask FILE [LINE]\n"));
    const Outcome version = runMask(m_dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quorvel-mask 2.0Alpha\n");
}

TEST_F(MaskCommandTest, SlashQuestionMarkAsksForHelpOnlyWhereNoFileCanBeNamedSo) {
    const Outcome help = runMask(m_dir, {"--help"});
    const struct {
        std::vector<std::string> call;
        bool help;
    } calls[] = {
#ifdef _WIN32
        {{"/?"}, true},
        {{m_table, "/?"}, true},
#else
        {{"/?"}, false}, // a file named ? in the root folder
#endif
        {{"--", "/?"}, false},
    };
    for (const auto& [call, isHelp] : calls) {
        const Outcome outcome = runMask(m_dir, call);
        if (isHelp) {
            EXPECT_EQ(outcome.status, 0) << testing::PrintToString(call);
            EXPECT_EQ(outcome.out, help.out);
        } else {
            EXPECT_EQ(outcome.status, 1) << testing::PrintToString(call);
            EXPECT_EQ(outcome.err, "quorvel-mask: Cannot open file /?.\n");
        }
    }
}

TEST_F(MaskCommandTest, DoubleDashEndsTheOptions) {
    // After "--" even "--help" names a file, here one that does not exist.
    const Outcome outcome = runMask(m_dir, {"--", "--help"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quorvel-mask: Cannot open file --help.\n");
}

} // namespace
} // namespace quorvel

#include "platform/CommandLine.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace quorvel::platform {
namespace {

// What the application object does with its part of the command line: it takes out the
// options it knows wherever they stand (the value of "-platform" with it), keeps the rest
// in order and ends the list with a null pointer.
void toolkitTakesItsOptions(CommandLine& line) {
    static const std::set<std::string> alone{"-reverse", "-widgetcount"};
    static const std::set<std::string> withValue{"-platform", "-style"};
    int& argc = line.toolkitArgc();
    char** argv = line.toolkitArgv();
    if (argc == 0) {
        return;
    }
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (alone.contains(argv[i])) {
            continue;
        }
        if (withValue.contains(argv[i])) {
            ++i;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
}

struct Call {
    std::vector<std::string> given;     // main's argv
    std::vector<std::string> toolkit;   // what the application object is shown
    std::vector<std::string> arguments; // the program's, once it took its own
};

TEST(CommandLine, TheToolkitSeesOnlyWhatComesBeforeADoubleDash) {
    const Call calls[] = {
        {{"quorvel"}, {"quorvel"}, {}},
        {{"quorvel", "LvlTypes.txt"}, {"quorvel", "LvlTypes.txt"}, {"LvlTypes.txt"}},
        {{"quorvel", "-reverse", "/t/a b.txt", "b.txt"},
         {"quorvel", "-reverse", "/t/a b.txt", "b.txt"},
         {"/t/a b.txt", "b.txt"}},
        // A table named like one of the toolkit's options, after "--".
        {{"quorvel", "--", "-reverse"}, {"quorvel"}, {"-reverse"}},
        {{"quorvel", "-platform", "xcb", "--", "-platform", "--", "x"},
         {"quorvel", "-platform", "xcb"},
         {"-platform", "--", "x"}},
        {{"quorvel", "-x", "--"}, {"quorvel", "-x"}, {"-x"}},
        {{}, {}, {}},
#ifndef _WIN32
        // The system's bytes, UTF-8 or not.
        {{"quorvel", "caf\xe9.txt"}, {"quorvel", "caf\xe9.txt"}, {"caf\xe9.txt"}},
#endif
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(testing::PrintToString(call.given));
        std::vector<std::string> words = call.given;
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        CommandLine line(static_cast<int>(call.given.size()), argv.data());
        ASSERT_EQ(line.toolkitArgc(), static_cast<int>(call.toolkit.size()));
        EXPECT_EQ(line.toolkitArgv()[line.toolkitArgc()], nullptr);
        EXPECT_EQ(
            std::vector<std::string>(line.toolkitArgv(), line.toolkitArgv() + line.toolkitArgc()),
            call.toolkit);
        toolkitTakesItsOptions(line);
        EXPECT_EQ(line.arguments(), call.arguments);
        EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.end() - 1), call.given)
            << "main's own argv is left as it was";
    }
}

} // namespace
} // namespace quorvel::platform

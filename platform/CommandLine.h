#pragma once

#include <string>
#include <vector>

namespace quorvel::platform {

// The program's command line, shared between the toolkit and the program. The toolkit
// takes its own options (-platform, -style, -reverse, ...) out of its arguments wherever
// they stand, so it is shown only those before a "--": after it, every argument is the
// program's, however it begins. The program's arguments are what the toolkit leaves of
// the first part and the whole of the second, as the table core takes paths: the
// system's own bytes on Linux (the toolkit's decoded list would turn a name that is no
// UTF-8 into the name of another file), UTF-8 from the wide command line on Windows
// (the 8-bit one cannot spell every name).
class CommandLine {
public:
    // argv as main() has it; it is left as it is.
    CommandLine(int argc, char** argv);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // What the application object is made with. It keeps both for its lifetime, which
    // this object's must outlast, and takes its own options out of them.
    int& toolkitArgc() { return m_toolkitArgc; }
    char** toolkitArgv() { return m_toolkitArgv.data(); }

    // The program's arguments, without the program's name: once the application object
    // is made, what it left of those before the "--", then every one after it.
    std::vector<std::string> arguments() const;

private:
    // The arguments as the program takes them, the program's name first: each system's
    // own way.
    static std::vector<std::string> givenArguments(int argc, char** argv);

    // The given arguments as the program takes them, the program's name first.
    std::vector<std::string> m_given;
    // Where the "--" stands, or the number of arguments when there is none.
    std::size_t m_dashes = 0;
    // The toolkit's part: pointers into argv, ending in a null one, which it reorders.
    std::vector<char*> m_toolkitArgv;
    std::vector<char*> m_shown; // the same as they were before it did
    int m_toolkitArgc = 0;
};

} // namespace quorvel::platform

// Opens a file the way Explorer does through a file type or an application registered
// for the user: reads the command of HKEY_CURRENT_USER\KEY\shell\open\command, puts the
// file's path where it says %1 and starts that command line; waits for the program and
// ends with its exit status (or 100 and a message when there is no such command). Wine
// does not open files through a user's own file types, so the tests start them so.
// Usage: quorvel_open_command KEY PATH
#include <cstdio>
#include <string>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    constexpr int Failed = 100;
    if (argc != 3) {
        std::fputs("usage: quorvel_open_command KEY PATH\n", stderr);
        return Failed;
    }
    const std::wstring key = std::wstring(argv[1]) + L"\\shell\\open\\command";
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr,
                       &size) != ERROR_SUCCESS) {
        std::fprintf(stderr, "no open command under HKEY_CURRENT_USER\\%ls\n", key.c_str());
        return Failed;
    }
    std::wstring command(size / sizeof(wchar_t), L'\0');
    ::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, command.data(),
                   &size);
    command.resize(size / sizeof(wchar_t) - 1); // the terminating NUL
    const std::size_t at = command.find(L"%1");
    if (at == std::wstring::npos) {
        std::fprintf(stderr, "the open command names no %%1: %ls\n", command.c_str());
        return Failed;
    }
    command.replace(at, 2, argv[2]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls (error %lu)\n", command.c_str(), ::GetLastError());
        return Failed;
    }
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = Failed;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

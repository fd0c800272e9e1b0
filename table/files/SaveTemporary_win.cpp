#include "table/files/SaveTemporary.h"
#include "table/files/TemporaryName.h"
#include "table/files/WinFiles.h"

#include <memory>

namespace quorvel {

namespace {

using win::Handle;
using win::markForDeletion;

bool processRuns(DWORD pid) {
    const Handle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    if (!process.valid()) {
        // Not there, or not ours to look at: only a process that is gone is taken as gone.
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    }
    return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// Ends a directory search.
struct SearchCloser {
    void operator()(HANDLE search) const { ::FindClose(search); }
};

} // namespace

bool makeTemporary(const SaveTarget& target, Temporary& temporary) {
    const SaveTarget::Native& table = target.native();
    for (unsigned attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        temporary.path = win::freshTemporaryPath(table.folder, table.name);
        // Share mode 0: no other program opens the new file while it is written. Its owner
        // is read and given where the table's is another.
        temporary.file.reset(::CreateFileW(temporary.path.c_str(),
                                           GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_OWNER, 0,
                                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (temporary.file.valid() || ::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (!temporary.file.valid()) {
        temporary.path.clear();
        return false;
    }
    // Where the system cannot mark it, the caller's clean-up alone removes it.
    markForDeletion(temporary.file.get(), true);
    return true;
}

bool nameTemporary(const SaveTarget&, Temporary& temporary) {
    // Only now may the file outlive this process: a save killed before this leaves nothing.
    return markForDeletion(temporary.file.get(), false) && ::CloseHandle(temporary.file.release());
}

void removeStaleTemporaries(const SaveTarget& target) {
    const SaveTarget::Native& table = target.native();
    const std::wstring pattern = table.folder + L"\\.*.quorvel-*.tmp";
    WIN32_FIND_DATAW found{};
    const HANDLE first = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                            FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::unique_ptr<void, SearchCloser> search(first);
    do {
        const std::wstring entry = found.cFileName;
        // Only names of exactly the form this program gives its temporaries.
        const std::uint64_t owner = temporaryOwner<wchar_t>(entry, table.name, win::NameLimit);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || owner == 0 ||
            owner > MAXDWORD || owner == ::GetCurrentProcessId() ||
            processRuns(static_cast<DWORD>(owner))) {
            continue;
        }
        // Share mode 0 opens only a file that nobody holds.
        const Handle stale(::CreateFileW((table.folder + L"\\" + entry).c_str(), DELETE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (stale.valid()) {
            markForDeletion(stale.get(), true);
        }
    } while (::FindNextFileW(search.get(), &found));
}

} // namespace quorvel

#include "table/files/SaveTemporary.h"
#include "table/files/TemporaryName.h"
#include "table/files/WinFiles.h"

#include <atomic>
#include <memory>

namespace quorvel {

namespace {

using win::Handle;

// The longest name NTFS, exFAT and FAT's long names take, which a long table's
// temporaries are cut to fit.
constexpr std::size_t NameLimit = 255;

bool markForDeletion(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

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
    static std::atomic<unsigned> counter{0};
    for (unsigned attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        temporary.path =
            target.folder + L"\\" +
            temporaryName<wchar_t>(target.name, ::GetCurrentProcessId(), counter++, NameLimit);
        // Share mode 0: no other program opens the new file while it is written.
        temporary.file.reset(::CreateFileW(temporary.path.c_str(), GENERIC_WRITE | DELETE, 0,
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
    const std::wstring pattern = target.folder + L"\\.*.quorvel-*.tmp";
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
        const std::uint64_t owner = temporaryOwner<wchar_t>(entry, target.name, NameLimit);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || owner == 0 ||
            owner > MAXDWORD || owner == ::GetCurrentProcessId() ||
            processRuns(static_cast<DWORD>(owner))) {
            continue;
        }
        // Share mode 0 opens only a file that nobody holds.
        const Handle stale(::CreateFileW((target.folder + L"\\" + entry).c_str(), DELETE, 0,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (stale.valid()) {
            markForDeletion(stale.get(), true);
        }
    } while (::FindNextFileW(search.get(), &found));
}

} // namespace quorvel

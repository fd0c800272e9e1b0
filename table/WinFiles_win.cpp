#include "TableError.h"
#include "WinFiles.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cwchar>

namespace quorvel::win {

namespace {

constexpr std::wstring_view Marker = L".quorvel-";
constexpr std::wstring_view Suffix = L".tmp";

bool markForDeletion(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

// The process that made a temporary, from its name; 0 when the name tells none.
DWORD ownerOf(std::wstring_view entry, const std::wstring& name) {
    entry.remove_prefix(1 + name.size() + Marker.size());
    DWORD pid = 0;
    std::size_t digits = 0;
    while (digits < entry.size() && entry[digits] >= L'0' && entry[digits] <= L'9' && digits < 10) {
        pid = pid * 10 + static_cast<DWORD>(entry[digits++] - L'0');
    }
    return digits > 0 ? pid : 0;
}

bool processRuns(DWORD pid) {
    const Handle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    if (!process.valid()) {
        // Not there, or not ours to look at: only a process that is gone is taken as gone.
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    }
    return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

bool isTemporaryOf(std::wstring_view entry, const std::wstring& name) {
    return entry.size() > 1 + name.size() + Marker.size() + Suffix.size() &&
           entry.front() == L'.' && entry.substr(1, name.size()) == name &&
           entry.substr(1 + name.size()).starts_with(Marker) && entry.ends_with(Suffix);
}

} // namespace

bool toWide(const std::string& path, std::wstring& wide) {
    wide.clear();
    if (path.empty() || path.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    const int size = static_cast<int>(path.size());
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(),
                                 length) == length &&
           wide.find(L'\0') == std::wstring::npos;
}

bool writeAll(HANDLE file, std::string_view content) {
    while (!content.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min(content.size(), ChunkSize));
        DWORD written = 0;
        if (!::WriteFile(file, content.data(), piece, &written, nullptr) || written == 0) {
            return false;
        }
        content.remove_prefix(written);
    }
    return true;
}

std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

std::wstring nameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

Handle createTemporary(const std::wstring& folder, const std::wstring& name,
                       std::wstring& tempPath) {
    static std::atomic<unsigned> counter{0};
    Handle file;
    for (unsigned attempt = 0; attempt < 64; ++attempt) {
        tempPath = folder + L"\\." + name + std::wstring(Marker) +
                   std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) +
                   std::wstring(Suffix);
        // Share mode 0: no other program opens the new file while it is written.
        file.reset(::CreateFileW(tempPath.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid() || ::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (file.valid()) {
        // Where the system cannot mark it, the caller's clean-up alone removes it.
        markForDeletion(file.get(), true);
    }
    return file;
}

bool keepTemporary(HANDLE file) {
    return markForDeletion(file, false);
}

void removeStaleTemporaries(const std::wstring& folder, const std::wstring& name) {
    const std::wstring pattern =
        folder + L"\\." + name + std::wstring(Marker) + L"*" + std::wstring(Suffix);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring entry = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !isTemporaryOf(entry, name)) {
            continue;
        }
        const DWORD owner = ownerOf(entry, name);
        if (owner == 0 || owner == ::GetCurrentProcessId() || processRuns(owner)) {
            continue;
        }
        // Share mode 0 opens only a file that nobody holds.
        const Handle stale(::CreateFileW((folder + L"\\" + entry).c_str(), DELETE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (stale.valid()) {
            markForDeletion(stale.get(), true);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

void writeInPlace(const std::wstring& target, const std::string& shownPath,
                  const SaveContent& content) {
    // Share mode 0: the file is this program's alone while it is written.
    const Handle file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    FILETIME created{}, accessed{}, written{};
    if (!file.valid() || !::GetFileSizeEx(file.get(), &size) ||
        !::GetFileTime(file.get(), &created, &accessed, &written)) {
        throw TableError::cannotCreate(shownPath);
    }
    // Running out of memory here ends the save before the file was touched.
    std::string kept(static_cast<std::size_t>(size.QuadPart), '\0');
    for (std::size_t done = 0; done < kept.size();) {
        DWORD got = 0;
        const DWORD piece = static_cast<DWORD>(std::min(kept.size() - done, ChunkSize));
        if (!::ReadFile(file.get(), kept.data() + done, piece, &got, nullptr) || got == 0) {
            throw TableError::failedToSave();
        }
        done += got;
    }
    const LARGE_INTEGER start{};
    try {
        if (!::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) {
            throw TableError::failedToSave();
        }
        content([&](std::string_view piece) {
            if (!writeAll(file.get(), piece)) {
                throw TableError::failedToSave();
            }
        });
        if (!::SetEndOfFile(file.get()) || !::FlushFileBuffers(file.get())) {
            throw TableError::failedToSave();
        }
    } catch (...) {
        // Best effort: the save has failed, and the file is put back as far as it can be.
        ::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN);
        writeAll(file.get(), kept);
        ::SetEndOfFile(file.get());
        ::SetFileTime(file.get(), &created, &accessed, &written);
        ::FlushFileBuffers(file.get());
        throw TableError::failedToSave();
    }
}

} // namespace quorvel::win

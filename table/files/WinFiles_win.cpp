#include "table/files/TemporaryName.h"
#include "table/files/WinFiles.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cwctype>

namespace quorvel::win {

ReplaceFileFunction replaceFile = ::ReplaceFileW;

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

std::string toUtf8(const std::wstring& wide) {
    if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::string shownPath(const std::wstring& path) {
    constexpr std::wstring_view Unc = L"\\\\?\\UNC\\";
    constexpr std::wstring_view Local = L"\\\\?\\";
    if (path.starts_with(Unc)) {
        return toUtf8(L"\\\\" + path.substr(Unc.size()));
    }
    return toUtf8(path.starts_with(Local) ? path.substr(Local.size()) : path);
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

bool readAt(HANDLE file, std::uint64_t offset, char* data, std::size_t size, DWORD& got) {
    // An offset in the OVERLAPPED structure makes the read positional on any handle.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    got = 0;
    if (::ReadFile(file, data, static_cast<DWORD>(std::min(size, ChunkSize)), &got, &at)) {
        return true;
    }
    return ::GetLastError() == ERROR_HANDLE_EOF;
}

bool writeAllAt(HANDLE file, std::string_view data, std::uint64_t offset) {
    while (!data.empty()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD piece = static_cast<DWORD>(std::min(data.size(), ChunkSize));
        DWORD written = 0;
        if (!::WriteFile(file, data.data(), piece, &written, &at) || written == 0) {
            return false;
        }
        data.remove_prefix(written);
        offset += written;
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

bool isReservedName(std::wstring_view name) {
    // What comes before the extension (or a stream's colon), without the blanks at its end.
    std::wstring base(name.substr(0, std::min(name.find_first_of(L".:"), name.size())));
    while (!base.empty() && base.back() == L' ') {
        base.pop_back();
    }
    std::transform(base.begin(), base.end(), base.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL" || base == L"CONIN$" ||
        base == L"CONOUT$") {
        return true;
    }
    if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0)) {
        return false;
    }
    const wchar_t number = base[3];
    return (number >= L'0' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' ||
           number == L'\u00B3';
}

bool stampOf(HANDLE file, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) {
        return false;
    }
    stamp.device = info.dwVolumeSerialNumber;
    stamp.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    stamp.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    stamp.modified =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    return true;
}

std::optional<FileStamp> stampAt(const std::wstring& path) {
    const Handle file(::CreateFileW(path.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FileStamp stamp;
    if (!file.valid() || !stampOf(file.get(), stamp)) {
        return std::nullopt;
    }
    return stamp;
}

bool markForDeletion(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

std::wstring freshTemporaryPath(const std::wstring& folder, const std::wstring& table) {
    static std::atomic<unsigned> counter{0};
    return folder + L"\\" +
           temporaryName<wchar_t>(table, ::GetCurrentProcessId(), counter++, NameLimit);
}

std::wstring keptPath(const std::wstring& folder, const std::wstring& table, int attempt) {
    return folder + L"\\" + keptName<wchar_t>(table, attempt, NameLimit);
}

std::wstring moveToKeptName(const std::wstring& path, const std::wstring& folder,
                            const std::wstring& table) {
    for (int attempt = 0; attempt < KeptNameAttempts; ++attempt) {
        const std::wstring kept = keptPath(folder, table, attempt);
        if (::MoveFileExW(path.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH)) {
            return kept;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    return {};
}

} // namespace quorvel::win

#include "FileIo.h"
#include "TableError.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <algorithm>
#include <atomic>
#include <climits>
#include <new>
#include <vector>
#include <windows.h>

namespace quorvel {

namespace {

// ReadFile and WriteFile take a DWORD count; larger contents go in pieces of this size.
constexpr std::size_t ChunkSize = std::size_t{1} << 30;

// Closes the handle it owns; release() hands it over for a checked close.
class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) {
            ::CloseHandle(m_handle);
        }
    }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }
    HANDLE release() {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }
    void reset(HANDLE handle) {
        if (valid()) {
            ::CloseHandle(m_handle);
        }
        m_handle = handle;
    }

private:
    HANDLE m_handle;
};

// Deletes the temporary file unless the save went through.
class TempFileGuard {
public:
    explicit TempFileGuard(std::wstring path) : m_path(std::move(path)) {}
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    ~TempFileGuard() {
        if (!m_path.empty()) {
            ::DeleteFileW(m_path.c_str());
        }
    }
    void keep() { m_path.clear(); }

private:
    std::wstring m_path;
};

// The path as Windows spells it, so that names outside the ANSI code page open too.
// Bytes that are not UTF-8 give no path at all: the caller reports it cannot open it.
bool toWide(const std::string& path, std::wstring& wide) {
    wide.clear();
    if (path.empty()) {
        return false;
    }
    if (path.size() > static_cast<std::size_t>(INT_MAX)) {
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

// Links and junctions are followed to the file they end at, so that saving through
// one replaces its target and leaves the link itself alone. A path that names nothing
// yet is used as it is.
std::wstring finalTarget(const std::wstring& path) {
    Handle file(::CreateFileW(path.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        return path;
    }
    std::vector<wchar_t> name(MAX_PATH + 1);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file.get(), name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return path;
        }
        if (length < name.size()) {
            return std::wstring(name.data(), length);
        }
        name.resize(static_cast<std::size_t>(length) + 1);
    }
}

// A name beside the target that no other save picks at the same moment.
std::wstring temporaryName(const std::wstring& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const unsigned long long stamp = ::GetTickCount64();
    return target + L'.' + std::to_wstring(::GetCurrentProcessId()) + L'-' +
           std::to_wstring(stamp) + L'-' + std::to_wstring(counter++) + L'-' +
           std::to_wstring(attempt) + L".tmp";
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

// The stamp of an open file as Windows gives it.
template <class Stamp> bool stampOf(HANDLE file, Stamp& stamp) {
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

} // namespace

FileReader::FileReader(const std::string& path)
    : m_path(path), m_handle(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)) {
    std::wstring wide;
    if (!toWide(path, wide)) {
        throw TableError::cannotOpen(path);
    }
    // FILE_SHARE_READ alone: other readers may share the file, no writer while it is read.
    Handle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    // Consoles, pipes and devices such as NUL are not tables; reading one could wait forever.
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !stampOf(file.get(), m_opened)) {
        throw TableError::cannotOpen(path);
    }
    // Only a hint for reading the file whole; without it the file is read all the same.
    if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
        m_size = static_cast<std::uint64_t>(size.QuadPart);
    }
    m_handle = reinterpret_cast<std::intptr_t>(file.release());
}

FileReader::~FileReader() {
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

void FileReader::ensureUnchanged() const {
    // Other writers are shut out while the file is open; the stamp still tells a file
    // that changed before that share mode took hold.
    Stamp now;
    if (!stampOf(reinterpret_cast<HANDLE>(m_handle), now) || now != m_opened) {
        throw TableError::failedToLoad();
    }
}

std::size_t FileReader::read(char* data, std::size_t size) {
    DWORD got = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(m_handle), data,
                    static_cast<DWORD>(std::min(size, ChunkSize)), &got, nullptr)) {
        throw TableError::failedToLoad();
    }
    return got;
}

std::size_t FileReader::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    // An offset in the OVERLAPPED structure makes the read positional on any handle.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(m_handle), data,
                    static_cast<DWORD>(std::min(size, ChunkSize)), &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw TableError::failedToLoad();
    }
    return got;
}

std::string readRegularFile(const std::string& path) {
    FileReader file(path);
    try {
        // Sized once; a file that grows meanwhile is read to its end through a small
        // buffer, so that the usual case never copies the content.
        std::string content(static_cast<std::size_t>(file.sizeWhenOpened()), '\0');
        std::size_t used = 0;
        std::vector<char> more(65536);
        for (;;) {
            const bool full = used == content.size();
            char* into = full ? more.data() : content.data() + used;
            const std::size_t room = full ? more.size() : content.size() - used;
            const std::size_t got = file.read(into, room);
            if (got == 0) {
                break;
            }
            if (full) {
                content.append(more.data(), got);
            }
            used += got;
        }
        content.resize(used);
        file.ensureUnchanged();
        return content;
    } catch (const std::bad_alloc&) {
        throw TableError::failedToLoad();
    }
}

void replaceFileWith(const std::string& path, const SaveContent& content) {
    std::wstring wide;
    if (!toWide(path, wide)) {
        throw TableError::cannotCreate(path);
    }
    const std::wstring target = finalTarget(wide);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw TableError::cannotCreate(path);
    }

    // Share mode 0: no other program opens the new file while it is written.
    std::wstring tempPath;
    Handle file(INVALID_HANDLE_VALUE);
    for (unsigned attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
        tempPath = temporaryName(target, attempt);
        file.reset(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (!file.valid()) {
        throw TableError::cannotCreate(path);
    }
    TempFileGuard guard(tempPath);

    content([&](std::string_view piece) {
        if (!writeAll(file.get(), piece)) {
            throw TableError::failedToSave();
        }
    });
    if (!::FlushFileBuffers(file.get())) {
        throw TableError::failedToSave();
    }
    if (!::CloseHandle(file.release())) {
        throw TableError::failedToSave();
    }
    if (exists) {
        // ReplaceFileW carries these over on Windows but not under Wine; set them here so
        // that a hidden table stays hidden either way. Read-only is left out: the guard
        // could not delete the temporary any more.
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if ((attributes & kept) != 0) {
            ::SetFileAttributesW(tempPath.c_str(), attributes & kept);
        }
    }
    // ReplaceFileW keeps the old file's attributes, security and creation time; with no
    // backup name it either puts the new file in place or leaves the old one where it is.
    const bool replaced =
        exists ? ::ReplaceFileW(target.c_str(), tempPath.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
               : ::MoveFileExW(tempPath.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        throw TableError::failedToSave();
    }
    guard.keep();
}

} // namespace quorvel

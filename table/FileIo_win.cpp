#include "FileIo.h"
#include "TableError.h"
#include "WinFiles.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>
#include <windows.h>

namespace quorvel {

namespace {

using win::ChunkSize;
using win::Handle;
using win::toWide;

// Deletes the temporary file unless the save went through.
// Made before the file's handle, so that it deletes the file once the handle is closed.
class TempFileGuard {
public:
    explicit TempFileGuard(const std::wstring& path) : m_path(path) {}
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    ~TempFileGuard() {
        if (m_armed) {
            ::DeleteFileW(m_path.c_str());
        }
    }
    void arm() noexcept { m_armed = true; }
    void keep() noexcept { m_armed = false; }

private:
    const std::wstring& m_path;
    bool m_armed = false;
};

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

// How many names the file has; 1 when the system cannot tell.
DWORD linkCount(const std::wstring& path) {
    const Handle file(::CreateFileW(path.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return file.valid() && ::GetFileInformationByHandle(file.get(), &info) ? info.nNumberOfLinks
                                                                           : 1;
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

struct FileReader::Native {
    Handle file;
};

FileReader::FileReader(const std::string& path) : m_native(std::make_unique<Native>()) {
    std::wstring wide;
    if (!toWide(path, wide)) {
        throw TableError::cannotOpen(path);
    }
    // FILE_SHARE_READ alone: other readers may share the file, no writer while it is read.
    Handle& file = m_native->file;
    file.reset(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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
}

FileReader::~FileReader() = default;

bool FileReader::unchanged() const {
    // Other writers are shut out while the file is open; the stamp still tells a file
    // that changed before that share mode took hold.
    Stamp now;
    return stampOf(m_native->file.get(), now) && now == m_opened;
}

std::size_t FileReader::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    // An offset in the OVERLAPPED structure makes the read positional on any handle.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(m_native->file.get(), data, static_cast<DWORD>(std::min(size, ChunkSize)), &got,
                    &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw TableError::failedToLoad();
    }
    return got;
}

void replaceFileWith(const std::string& path, const SaveContent& content) {
    std::wstring wide;
    if (!toWide(path, wide)) {
        throw TableError::cannotCreate(path);
    }
    const std::wstring target = finalTarget(wide);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file is its owner's "do not touch".
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw TableError::cannotCreate(path);
    }
    const std::wstring folder = win::folderOf(target);
    const std::wstring name = win::nameOf(target);
    if (exists) {
        win::removeStaleTemporaries(folder, name);
        // A new file would leave the other links with the old content.
        if (linkCount(target) > 1) {
            win::writeInPlace(target, path, content);
            return;
        }
    }

    std::wstring tempPath;
    TempFileGuard guard(tempPath);
    Handle file = win::createTemporary(folder, name, tempPath);
    if (!file.valid()) {
        // A folder that takes no new file: the file itself may still be written.
        if (exists && ::GetLastError() == ERROR_ACCESS_DENIED) {
            win::writeInPlace(target, path, content);
            return;
        }
        throw TableError::cannotCreate(path);
    }
    guard.arm();

    content([&](std::string_view piece) {
        if (!win::writeAll(file.get(), piece)) {
            throw TableError::failedToSave();
        }
    });
    if (!::FlushFileBuffers(file.get())) {
        throw TableError::failedToSave();
    }
    if (exists) {
        // ReplaceFileW carries these over on Windows but not under Wine; set them here so
        // that a hidden table stays hidden either way.
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = (attributes & kept) != 0 ? attributes & kept : FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
    }
    // Only now may the file outlive this process: a save killed before this leaves nothing.
    if (!win::keepTemporary(file.get()) || !::CloseHandle(file.release())) {
        throw TableError::failedToSave();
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

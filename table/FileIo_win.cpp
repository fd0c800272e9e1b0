#include "FileIo.h"
#include "InPlaceSave.h"
#include "ReplacingSave.h"
#include "SaveTemporary.h"
#include "TableError.h"
#include "WinFiles.h"

#include <algorithm>
#include <vector>
#include <windows.h>

namespace quorvel {

namespace {

using win::ChunkSize;
using win::Handle;
using win::toWide;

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
    SaveTarget target;
    target.shownPath = path;
    std::wstring wide;
    if (!toWide(path, wide)) {
        throw TableError::cannotCreate(path);
    }
    target.path = finalTarget(wide);
    target.attributes = ::GetFileAttributesW(target.path.c_str());
    target.exists = target.attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file is its owner's "do not touch".
    if (target.exists &&
        (target.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw TableError::cannotCreate(path);
    }
    target.folder = win::folderOf(target.path);
    target.name = win::nameOf(target.path);
    if (target.exists) {
        removeStaleTemporaries(target);
    }
    // A new file would leave the other links with the old content.
    const bool inPlace = target.exists && linkCount(target.path) > 1;
    if (!inPlace && ReplacingSave(target).run(content) == ReplacingSave::Outcome::Saved) {
        return;
    }
    InPlaceSave(target).run(content);
}

} // namespace quorvel

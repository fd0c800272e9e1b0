#include "table/files/FileIo.h"
#include "table/files/InPlaceSave.h"
#include "table/files/ReplacingSave.h"
#include "table/files/SaveTarget.h"
#include "table/files/SaveTemporary.h"
#include "table/files/TableError.h"
#include "table/files/WinFiles.h"

#include <algorithm>
#include <windows.h>

namespace quorvel {

namespace {

using win::ChunkSize;
using win::Handle;
using win::toWide;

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
    findSaveTarget(path, target);
    if (target.exists) {
        removeStaleTemporaries(target);
    }
    if (!target.inPlace && ReplacingSave(target).run(content) == ReplacingSave::Outcome::Saved) {
        return;
    }
    InPlaceSave(target).run(content);
}

} // namespace quorvel

#include "table/files/FileIo.h"
#include "table/files/TableError.h"
#include "table/files/WinFiles.h"

#include <windows.h>

namespace quorvel {

namespace {

using win::Handle;
using win::toWide;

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
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !win::stampOf(file.get(), m_opened)) {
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
    FileStamp now;
    return win::stampOf(m_native->file.get(), now) && now == m_opened;
}

std::size_t FileReader::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    DWORD got = 0;
    if (!win::readAt(m_native->file.get(), offset, data, size, got)) {
        throw TableError::failedToLoad();
    }
    return got;
}

std::optional<FileStamp> stampOfFile(const std::string& path) {
    std::wstring wide;
    if (!toWide(path, wide)) {
        return std::nullopt;
    }
    return win::stampAt(wide);
}

} // namespace quorvel

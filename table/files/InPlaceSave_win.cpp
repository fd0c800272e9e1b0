#include "table/files/InPlaceSave.h"
#include "table/files/KeptBytes.h"
#include "table/files/TableError.h"
#include "table/files/WinFiles.h"

namespace quorvel {

namespace {

using win::Handle;

// Opens the table to be written in place: for this program alone, or where a reader that
// lets others write has it open (as fopen and Python's open do), shared with readers only.
Handle openForWriting(const std::wstring& path) {
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION) {
        file.reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    return file;
}

// Makes sure that the disk has room for the table to grow to size bytes before its first
// byte is overwritten: "Failed to Save Stream" when it has not. The old bytes are written
// over where they lie.
void ensureRoom(const std::wstring& folder, std::uint64_t oldSize, std::uint64_t size) {
    ULARGE_INTEGER free{};
    if (size > oldSize && ::GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr) &&
        free.QuadPart < size - oldSize) {
        throw TableError::failedToSave();
    }
}

} // namespace

FileStamp InPlaceSave::run(const SaveContent& content) {
    SaveTarget::Native& table = m_target.native();
    // The hold lets go first, since no other handle may be open then.
    const bool held = table.file.valid();
    table.file.reset();
    table.written = openForWriting(table.path);
    const HANDLE file = table.written.get();
    LARGE_INTEGER size{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!table.written.valid() || !::GetFileInformationByHandle(file, &info) ||
        (held &&
         ((std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow) != table.fileIndex) ||
        !::GetFileSizeEx(file, &size) ||
        !::GetFileTime(file, &table.created, &table.accessed, &table.modified)) {
        throw TableError::cannotCreate(m_target.shownPath());
    }
    table.size = static_cast<std::uint64_t>(size.QuadPart);
    const std::uint64_t newSize = sizeOf(content);
    KeptBytes kept(m_target);
    ensureRoom(table.folder, table.size, newSize);

    FileStamp saved;
    try {
        const LARGE_INTEGER start{};
        if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
            throw TableError::failedToSave();
        }
        content([&](std::string_view piece) {
            if (!win::writeAll(file, piece)) {
                throw TableError::failedToSave();
            }
        });
        if (!::SetEndOfFile(file) || !::FlushFileBuffers(file) || !win::stampOf(file, saved)) {
            throw TableError::failedToSave();
        }
    } catch (...) {
        kept.failSave();
    }
    return saved;
}

} // namespace quorvel

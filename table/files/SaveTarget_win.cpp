#include "table/files/SaveTarget.h"
#include "table/files/TableError.h"
#include "table/files/WinFiles.h"

#include <vector>

namespace quorvel {

namespace {

using win::Handle;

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

} // namespace

void findSaveTarget(const std::string& path, SaveTarget& target) {
    target.shownPath = path;
    std::wstring wide;
    if (!win::toWide(path, wide)) {
        throw TableError::cannotCreate(path);
    }
    target.path = finalTarget(wide);
    target.folder = win::folderOf(target.path);
    target.name = win::nameOf(target.path);
    target.attributes = ::GetFileAttributesW(target.path.c_str());
    target.exists = target.attributes != INVALID_FILE_ATTRIBUTES;
    if (!target.exists) {
        return;
    }
    // Held first and measured after, as Load holds it: a writer that has the table open
    // keeps it from the save as it keeps it from Load. Where the user may not read it,
    // the save goes on without the hold.
    target.file.reset(::CreateFileW(target.path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!target.file.valid()) {
        if (::GetLastError() != ERROR_ACCESS_DENIED) {
            throw TableError::cannotCreate(path);
        }
    } else if (!::GetFileInformationByHandle(target.file.get(), &info)) {
        throw TableError::cannotCreate(path);
    } else {
        target.attributes = info.dwFileAttributes;
        target.fileIndex = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        // A new file would leave the other links with the old content.
        target.inPlace = info.nNumberOfLinks > 1;
    }
    // A read-only file is its owner's "do not touch".
    if ((target.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw TableError::cannotCreate(path);
    }
}

} // namespace quorvel

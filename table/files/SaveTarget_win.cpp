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

SaveTarget::SaveTarget(const std::string& path)
    : m_shownPath(path), m_native(std::make_unique<Native>()) {
    Native& table = *m_native;
    std::wstring wide;
    // A device's name (NUL, CON, COM1.txt, ...) names no file in any folder: nothing is
    // made for it, and no temporary beside it.
    if (!win::toWide(path, wide) || win::isReservedName(win::nameOf(wide))) {
        throw TableError::cannotCreate(path);
    }
    table.path = finalTarget(wide);
    table.folder = win::folderOf(table.path);
    table.name = win::nameOf(table.path);
    if (win::isReservedName(table.name)) {
        throw TableError::cannotCreate(path);
    }
    table.attributes = ::GetFileAttributesW(table.path.c_str());
    m_exists = table.attributes != INVALID_FILE_ATTRIBUTES;
    if (!m_exists) {
        return;
    }
    // Held first and measured after, as Load holds it: a writer that has the table open
    // keeps it from the save as it keeps it from Load. Where the user may not read it,
    // the save goes on without the hold.
    table.file.reset(::CreateFileW(table.path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!table.file.valid()) {
        if (::GetLastError() != ERROR_ACCESS_DENIED) {
            throw TableError::cannotCreate(path);
        }
    } else if (!::GetFileInformationByHandle(table.file.get(), &info)) {
        throw TableError::cannotCreate(path);
    } else {
        table.attributes = info.dwFileAttributes;
        table.fileIndex = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        if (info.nNumberOfLinks > 1) {
            m_inPlace = InPlaceReason::SecondLink;
        }
    }
    // A read-only file is its owner's "do not touch".
    if ((table.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw TableError::cannotCreate(path);
    }
}

SaveTarget::~SaveTarget() = default;

} // namespace quorvel

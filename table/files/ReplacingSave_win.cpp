#include "table/files/ReplacingSave.h"
#include "table/files/SaveTemporary.h"
#include "table/files/TableError.h"
#include "table/files/TemporaryGuard.h"
#include "table/files/WinFiles.h"

#include <aclapi.h>

namespace quorvel {

namespace {

// Frees what GetSecurityInfo gave.
struct LocalMemory {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ~LocalMemory() { ::LocalFree(descriptor); }
};

// The new file takes the table's owner, which ReplaceFileW does not carry over: false where
// it cannot be given (an ordinary user saving another user's writable table). Where the
// system tells no owner, there is none to keep.
bool keepOwner(HANDLE table, HANDLE made) {
    PSID tableOwner = nullptr;
    PSID madeOwner = nullptr;
    LocalMemory tableSecurity;
    LocalMemory madeSecurity;
    if (::GetSecurityInfo(table, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &tableOwner, nullptr,
                          nullptr, nullptr, &tableSecurity.descriptor) != ERROR_SUCCESS ||
        ::GetSecurityInfo(made, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &madeOwner, nullptr,
                          nullptr, nullptr, &madeSecurity.descriptor) != ERROR_SUCCESS ||
        tableOwner == nullptr || madeOwner == nullptr || ::EqualSid(tableOwner, madeOwner)) {
        return true;
    }
    return ::SetSecurityInfo(made, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, tableOwner, nullptr,
                             nullptr, nullptr) == ERROR_SUCCESS;
}

// The errors of ReplaceFileW after which both files have their own names still and the
// table may be written in place: it is open to a reader that does not share deleting, the
// folder lets the user create files but not delete them, the security cannot be merged.
bool leavesBothFiles(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
           error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_INVALID_OWNER;
}

} // namespace

InPlaceReason ReplacingSave::run(const SaveContent& content, FileStamp& saved) {
    SaveTarget::Native& table = m_target.native();
    const bool exists = m_target.exists();
    Temporary temporary;
    // Closes the file before it removes it: one that is open for this process alone
    // cannot be deleted.
    TemporaryGuard guard([&] {
        temporary.file.reset();
        ::DeleteFileW(temporary.path.c_str());
    });
    if (!makeTemporary(m_target, temporary)) {
        if (exists && ::GetLastError() == ERROR_ACCESS_DENIED) {
            return InPlaceReason::FolderTakesNoFile;
        }
        throw TableError::cannotCreate(m_target.shownPath());
    }
    guard.arm();
    const HANDLE file = temporary.file.get();
    if (exists && table.file.valid() && !keepOwner(table.file.get(), file)) {
        return InPlaceReason::IdentityNotKept;
    }

    content([&](std::string_view piece) {
        if (!win::writeAll(file, piece)) {
            throw TableError::failedToSave();
        }
    });
    if (!::FlushFileBuffers(file)) {
        throw TableError::failedToSave();
    }
    if (exists) {
        // ReplaceFileW carries these over on Windows but not under Wine; set them here so
        // that a hidden table stays hidden either way.
        constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                         FILE_ATTRIBUTE_ARCHIVE |
                                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = (table.attributes & KeptAttributes) != 0
                                   ? table.attributes & KeptAttributes
                                   : FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }
    if (!nameTemporary(m_target, temporary)) {
        throw TableError::failedToSave();
    }
    if (!exists) {
        if (!::MoveFileExW(temporary.path.c_str(), table.path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            throw TableError::failedToSave();
        }
        guard.keep();
        saved = win::stampAt(table.path).value_or(FileStamp{});
        return InPlaceReason::None;
    }

    // ReplaceFileW keeps the old file's attributes, security descriptor and creation time,
    // and fails where it cannot merge them, rather than give the table the folder's. The
    // old file goes under a backup name the save knows, of the form of its temporaries, so
    // that each outcome its documentation names can be mended; it opens the old file
    // itself, which the hold would keep it from.
    const std::wstring backup = win::freshTemporaryPath(table.folder, table.name);
    table.file.reset();
    if (win::replaceFile(table.path.c_str(), temporary.path.c_str(), backup.c_str(), 0, nullptr,
                         nullptr)) {
        guard.keep();
        saved = win::stampAt(table.path).value_or(FileStamp{});
        // A save killed before this leaves the backup for the next save to remove.
        ::DeleteFileW(backup.c_str());
        return InPlaceReason::None;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        if (leavesBothFiles(error)) {
            return InPlaceReason::ReplaceRefused;
        }
        throw TableError::failedToSave();
    }
    // The old file is under the backup name, the new one under its temporary name: the old
    // one takes the table's name again, or where it cannot, the new one does.
    if (::MoveFileExW(backup.c_str(), table.path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        throw TableError::failedToSave();
    }
    if (::MoveFileExW(temporary.path.c_str(), table.path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        guard.keep();
        saved = win::stampAt(table.path).value_or(FileStamp{});
        ::DeleteFileW(backup.c_str());
        return InPlaceReason::None;
    }
    // Neither: the old bytes take a name the user can find, which no later save removes as
    // it removes stale temporaries; where even that fails, they stay under the backup's.
    const std::wstring kept = win::moveToKeptName(backup, table.folder, table.name);
    throw TableError::failedToSaveNotPutBack(m_target.shownPath(),
                                             win::shownPath(kept.empty() ? backup : kept));
}

} // namespace quorvel

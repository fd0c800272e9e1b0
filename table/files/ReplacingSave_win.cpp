#include "table/files/ReplacingSave.h"
#include "table/files/SaveTemporary.h"
#include "table/files/TableError.h"
#include "table/files/TemporaryGuard.h"
#include "table/files/WinFiles.h"

namespace quorvel {

ReplacingSave::Outcome ReplacingSave::run(const SaveContent& content) {
    SaveTarget& target = m_target;
    Temporary temporary;
    // Closes the file before it removes it: one that is open for this process alone
    // cannot be deleted.
    TemporaryGuard guard([&] {
        temporary.file.reset();
        ::DeleteFileW(temporary.path.c_str());
    });
    if (!makeTemporary(target, temporary)) {
        // A folder that takes no new file: the file itself may still be written.
        if (target.exists && ::GetLastError() == ERROR_ACCESS_DENIED) {
            return Outcome::NeedsInPlace;
        }
        throw TableError::cannotCreate(target.shownPath);
    }
    guard.arm();

    const HANDLE file = temporary.file.get();
    content([&](std::string_view piece) {
        if (!win::writeAll(file, piece)) {
            throw TableError::failedToSave();
        }
    });
    if (!::FlushFileBuffers(file)) {
        throw TableError::failedToSave();
    }
    if (target.exists) {
        // ReplaceFileW carries these over on Windows but not under Wine; set them here so
        // that a hidden table stays hidden either way.
        constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                         FILE_ATTRIBUTE_ARCHIVE |
                                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = (target.attributes & KeptAttributes) != 0
                                   ? target.attributes & KeptAttributes
                                   : FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }
    if (!nameTemporary(target, temporary)) {
        throw TableError::failedToSave();
    }
    // ReplaceFileW keeps the old file's attributes, security and creation time; with no
    // backup name it either puts the new file in place or leaves the old one where it is.
    // It opens the old file itself, which the hold would keep it from.
    target.file.reset();
    const bool replaced =
        target.exists ? ::ReplaceFileW(target.path.c_str(), temporary.path.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                      : ::MoveFileExW(temporary.path.c_str(), target.path.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        throw TableError::failedToSave();
    }
    guard.keep();
    return Outcome::Saved;
}

} // namespace quorvel

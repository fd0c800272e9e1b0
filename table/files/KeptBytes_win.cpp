#include "table/files/KeptBytes.h"
#include "table/files/MemoryCheck.h"
#include "table/files/TableError.h"
#include "table/files/TemporaryName.h"
#include "table/files/WinFiles.h"

#include <algorithm>
#include <vector>

namespace quorvel {

namespace {

using win::Handle;

// size bytes from the start of one file to the start of the other, through buffer.
bool copyBytes(HANDLE from, HANDLE to, std::uint64_t size, std::string& buffer) {
    for (std::uint64_t done = 0; done < size;) {
        DWORD got = 0;
        if (!win::readAt(from, done, buffer.data(), buffer.size(), got) || got == 0 ||
            !win::writeAllAt(to, std::string_view(buffer.data(), got), done)) {
            return false;
        }
        done += got;
    }
    return true;
}

std::wstring temporaryFolder() {
    std::vector<wchar_t> path(MAX_PATH + 2);
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    if (length == 0 || length >= path.size()) {
        return {};
    }
    std::wstring folder(path.data(), length);
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) {
        folder.pop_back();
    }
    return folder;
}

} // namespace

struct KeptBytes::Native {
    std::uint64_t size = 0;
    Handle copy;        // the kept bytes, marked to go with the process, where on disk
    std::wstring path;  // its name
    std::string bytes;  // the kept bytes, where they stayed in memory
    std::string buffer; // for copying them
};

namespace {

// Keeps the bytes of file in a file in folder that goes with the process; false where the
// folder takes none or has no room.
bool keepOnDisk(KeptBytes::Native& kept, const std::wstring& folder, const std::wstring& table,
                HANDLE file) {
    if (folder.empty()) {
        return false;
    }
    kept.path = win::freshTemporaryPath(folder, table);
    Handle copy(::CreateFileW(kept.path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY,
                              nullptr));
    if (!copy.valid()) {
        return false;
    }
    // Unmarked, the file would outlive the process: it goes at once.
    if (!win::markForDeletion(copy.get(), true)) {
        copy.reset();
        ::DeleteFileW(kept.path.c_str());
        return false;
    }
    // Marked, it goes as it closes.
    if (!copyBytes(file, copy.get(), kept.size, kept.buffer)) {
        return false;
    }
    kept.copy = std::move(copy);
    return true;
}

} // namespace

KeptBytes::KeptBytes(SaveTarget& target) : m_target(target), m_native(std::make_unique<Native>()) {
    Native& kept = *m_native;
    const SaveTarget::Native& table = target.native();
    kept.size = table.size;
    kept.buffer.resize(
        static_cast<std::size_t>(std::clamp<std::uint64_t>(kept.size, 1, CopyPiece)));
    if (keepOnDisk(kept, table.folder, table.name, table.written.get()) ||
        keepOnDisk(kept, temporaryFolder(), table.name, table.written.get())) {
        return;
    }
    // Memory it is, where there is enough; else the save ends before the table is touched.
    if (!canHoldInMemory(kept.size)) {
        throw TableError::failedToSave();
    }
    kept.bytes.resize(static_cast<std::size_t>(kept.size));
    for (std::size_t done = 0; done < kept.bytes.size();) {
        DWORD got = 0;
        if (!win::readAt(table.written.get(), done, kept.bytes.data() + done,
                         kept.bytes.size() - done, got) ||
            got == 0) {
            throw TableError::failedToSave();
        }
        done += got;
    }
}

KeptBytes::~KeptBytes() = default;

bool KeptBytes::sharesBlocks() const {
    return false;
}

bool KeptBytes::putBack() {
    Native& kept = *m_native;
    SaveTarget::Native& table = m_target.native();
    const HANDLE file = table.written.get();
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(kept.size);
    const bool back = kept.copy.valid() ? copyBytes(kept.copy.get(), file, kept.size, kept.buffer)
                                        : win::writeAllAt(file, kept.bytes, 0);
    if (!back || !::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
        return false;
    }
    ::SetFileTime(file, &table.created, &table.accessed, &table.modified);
    return ::FlushFileBuffers(file) != 0;
}

std::string KeptBytes::keepForUser() {
    Native& kept = *m_native;
    const SaveTarget::Native& table = m_target.native();
    const std::wstring folders[] = {table.folder, temporaryFolder()};
    if (kept.copy.valid() && win::markForDeletion(kept.copy.get(), false)) {
        // The copy stays: it takes a name the user can find, beside where it lies.
        kept.copy.reset();
        const std::wstring name =
            win::moveToKeptName(kept.path, win::folderOf(kept.path), table.name);
        if (name.empty()) {
            return win::shownPath(kept.path);
        }
        ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        return win::shownPath(name);
    }
    if (kept.copy.valid()) {
        return {};
    }
    for (const std::wstring& folder : folders) {
        for (int attempt = 0; !folder.empty() && attempt < KeptNameAttempts; ++attempt) {
            const std::wstring name = win::keptPath(folder, table.name, attempt);
            const Handle file(::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file.valid()) {
                if (::GetLastError() == ERROR_FILE_EXISTS) {
                    continue;
                }
                break;
            }
            if (win::writeAll(file.get(), kept.bytes) && ::FlushFileBuffers(file.get())) {
                return win::shownPath(name);
            }
            win::markForDeletion(file.get(), true);
            break;
        }
    }
    return {};
}

} // namespace quorvel

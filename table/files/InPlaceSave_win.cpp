#include "table/files/InPlaceSave.h"
#include "table/files/TableError.h"
#include "table/files/WinFiles.h"

#include <algorithm>

namespace quorvel {

using win::ChunkSize;
using win::Handle;
using win::writeAll;

void InPlaceSave::run(const SaveContent& content) {
    // Share mode 0: the file is this program's alone while it is written, and only then
    // measured. The hold lets go first, since no other handle may be open then.
    const bool held = m_target.file.valid();
    m_target.file.reset();
    const Handle file(::CreateFileW(m_target.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    FILETIME created{}, accessed{}, written{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info) ||
        (held &&
         ((std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow) != m_target.fileIndex) ||
        !::GetFileSizeEx(file.get(), &size) ||
        !::GetFileTime(file.get(), &created, &accessed, &written)) {
        throw TableError::cannotCreate(m_target.shownPath);
    }
    // The bytes are kept in memory; running out of it ends the save before the file was
    // touched.
    std::string kept(static_cast<std::size_t>(size.QuadPart), '\0');
    for (std::size_t done = 0; done < kept.size();) {
        DWORD got = 0;
        const DWORD piece = static_cast<DWORD>(std::min(kept.size() - done, ChunkSize));
        if (!::ReadFile(file.get(), kept.data() + done, piece, &got, nullptr) || got == 0) {
            throw TableError::failedToSave();
        }
        done += got;
    }
    const LARGE_INTEGER start{};
    try {
        if (!::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) {
            throw TableError::failedToSave();
        }
        content([&](std::string_view piece) {
            if (!writeAll(file.get(), piece)) {
                throw TableError::failedToSave();
            }
        });
        if (!::SetEndOfFile(file.get()) || !::FlushFileBuffers(file.get())) {
            throw TableError::failedToSave();
        }
    } catch (...) {
        // Best effort: the save has failed, and the file is put back as far as it can be.
        ::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN);
        writeAll(file.get(), kept);
        ::SetEndOfFile(file.get());
        ::SetFileTime(file.get(), &created, &accessed, &written);
        ::FlushFileBuffers(file.get());
        throw TableError::failedToSave();
    }
}

} // namespace quorvel

#include "table/TableDocument.h"

#include "table/RowFill.h"
#include "table/TableText.h"
#include "table/files/FileIo.h"
#include "table/files/TableError.h"

#include <new>
#include <utility>

namespace quorvel {

void TableDocument::Load(const std::string& path) {
    // Out of memory anywhere in a load is a failed load; the lines are as they were.
    try {
        struct Loaded {
            TextBuffer lines;
            TextForm form;
        };
        FileStamp seen;
        Loaded loaded = readUnchanged(path, [&seen](const FileReader& file) {
            seen = file.stampWhenOpened();
            TableText text(file);
            return Loaded{text.takeLines(), text.takeForm()};
        });
        m_edit.swap(loaded.lines);
        m_form = std::move(loaded.form);
        m_loadedPath = path;
        m_loaded = seen;
    } catch (const std::bad_alloc&) {
        throw TableError::failedToLoad();
    }
}

void TableDocument::Save(const std::string& path) {
    // Out of memory anywhere in a save is a failed save; the table on disk is as it was.
    try {
        // Whether this saves the loaded table: by its own path, or by another that names the
        // same file (a link, another spelling), which only the file itself tells.
        bool loadedFile = m_loaded && path == m_loadedPath;
        if (m_loaded && !loadedFile) {
            const std::optional<FileStamp> before = stampOfFile(path);
            loadedFile = before && before->sameFileAs(*m_loaded);
        }
        const FileStamp saved =
            replaceFileWith(path, [this](const ByteSink& write) { m_form.write(m_edit, write); });
        if (loadedFile) {
            m_loaded = saved;
        }
    } catch (const std::bad_alloc&) {
        throw TableError::failedToSave();
    }
}

bool TableDocument::changedSinceLoad(const std::string& path) const {
    if (!m_loaded) {
        return false;
    }
    const std::optional<FileStamp> now = stampOfFile(path);
    return now && *now != *m_loaded;
}

void TableDocument::FillGridFromText() {
    for (int row = 0; row < CellGrid::RowCount; ++row) {
        const RowFill fill(static_cast<std::size_t>(row),
                           m_edit.line(static_cast<std::size_t>(row), RowFill::MaxLineLength));
        for (int col = 0; col < CellGrid::ColCount; ++col) {
            m_grid.setCell(col, row, std::string(fill.cell(col)));
        }
    }
}

} // namespace quorvel

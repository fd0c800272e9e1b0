#include "TableDocument.h"

#include "FileIo.h"
#include "RowFill.h"
#include "TableError.h"
#include "TableText.h"

#include <new>

namespace quorvel {

void TableDocument::Load(const std::string& path) {
    FileReader file(path);
    TextBuffer loaded = TextBuffer::fromFile(file);
    m_edit.swap(loaded);
}

void TableDocument::Save(const std::string& path) const {
    replaceFileWith(path, [this](const ByteSink& write) { m_edit.writeCrLfText(write); });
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

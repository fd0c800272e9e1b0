#pragma once

#include "table/CellGrid.h"
#include "table/TextBuffer.h"
#include "table/TextForm.h"
#include "table/files/FileIo.h"

#include <optional>
#include <string>

namespace quorvel {

// Everything known about the open table: its lines (MyEdit), the path it was opened
// from and the grid the window shows. Failures throw TableError.
class TableDocument {
public:
    // Replaces the lines with the file's (its text when it is Unicode or RTF). Leaves the
    // grid and OpenedFileName alone; on failure the lines are exactly as before.
    void Load(const std::string& path);
    // Writes the lines as plain text, each followed by CR LF, so that Load gives them back:
    // 8-bit text as it is, Unicode text in the encoding it was read in. A save to the file
    // last loaded makes what it wrote the file as it was loaded.
    void Save(const std::string& path);
    // Whether a save to path would write over a file that is no longer the one Load last
    // read as it read it: another file, or another size or modification time. false before
    // any Load, and where there is no file to write over.
    bool changedSinceLoad(const std::string& path) const;
    // Rewrites every cell from the first 39 lines.
    void FillGridFromText();

    const TextBuffer& MyEdit() const { return m_edit; }
    CellGrid& MyGrid() { return m_grid; }
    const CellGrid& MyGrid() const { return m_grid; }

    const std::string& OpenedFileName() const { return m_openedFileName; }
    void setOpenedFileName(std::string path) { m_openedFileName = std::move(path); }

private:
    TextBuffer m_edit;
    TextForm m_form; // what the lines were in their file
    CellGrid m_grid;
    std::string m_openedFileName;
    // What Load last saw of the file it read, and by what path.
    std::string m_loadedPath;
    std::optional<FileStamp> m_loaded;
};

} // namespace quorvel

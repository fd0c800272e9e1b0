#pragma once

#include <string>

namespace quorvel::platform {

// Where a StringGrid finds its cells. The cells are the table's bytes and live with the
// table, not in the widget, so the grid reads and writes them through this interface.
class GridCellStore {
public:
    virtual ~GridCellStore() = default;
    virtual const std::string& cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, std::string text) = 0;
};

} // namespace quorvel::platform

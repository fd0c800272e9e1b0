#include "table/CellGrid.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quorvel {
namespace {

TEST(CellGrid, StartsEmptyAndKeepsEachCellApart) {
    CellGrid grid;
    for (int row = 0; row < CellGrid::RowCount; ++row) {
        for (int col = 0; col < CellGrid::ColCount; ++col) {
            ASSERT_EQ(grid.cell(col, row), "");
        }
    }
    grid.setCell(36, 0, "last column");
    grid.setCell(0, 38, "last row");
    EXPECT_EQ(grid.cell(36, 0), "last column");
    EXPECT_EQ(grid.cell(0, 38), "last row");
    EXPECT_EQ(grid.cell(0, 1), ""); // (36, 0) and (0, 1) are neighbours in memory
    EXPECT_EQ(grid.cell(1, 38), "");
}

TEST(CellGrid, RefusesCellsOutsideIt) {
    CellGrid grid;
    EXPECT_THROW(grid.cell(CellGrid::ColCount, 0), std::out_of_range);
    EXPECT_THROW(grid.cell(0, CellGrid::RowCount), std::out_of_range);
    EXPECT_THROW(grid.setCell(-1, 0, "x"), std::out_of_range);
}

} // namespace
} // namespace quorvel

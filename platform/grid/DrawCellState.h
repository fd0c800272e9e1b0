#pragma once

#include <functional>

class QPainter;
class QRect;

namespace quorvel::platform {

// How a cell is drawn, handed to a StringGrid's draw-cell handler.
struct DrawCellState {
    bool fixed = false;    // a cell of a fixed row or column
    bool selected = false; // inside the selected range (the current cell always is)
    bool focused = false;  // the current cell while the grid has the keyboard focus
};

// Called for every painted cell after the grid has set the brush and pen and drawn the
// default text; the painter is clipped to the cell.
using DrawCellHandler =
    std::function<void(QPainter& canvas, int col, int row, const QRect& rect, DrawCellState state)>;

} // namespace quorvel::platform

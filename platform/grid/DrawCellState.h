#pragma once

namespace quorvel::platform {

// How a cell is drawn, handed to a StringGrid's draw-cell handler.
struct DrawCellState {
    bool fixed = false;    // a cell of a fixed row or column
    bool selected = false; // inside the selected range (the current cell always is)
    bool focused = false;  // the current cell while the grid has the keyboard focus
};

} // namespace quorvel::platform

#pragma once

#include <QRect>
#include <vector>

namespace quorvel::platform {

// One direction of a StringGrid: the widths of its columns or the heights of its rows.
// The first `fixed` cells always stay in view; the others scroll by whole cells, starting
// at `first`. Positions are pixels from the viewport's edge; a 1-pixel line follows
// every cell.
class GridAxis {
public:
    static constexpr int LineWidth = 1;

    void setCount(int count);
    int count() const { return static_cast<int>(m_sizes.size()); }
    void setFixed(int fixed);
    int fixed() const { return m_fixed; }
    void setDefaultSize(int size); // every cell takes it, as do cells added later
    int defaultSize() const { return m_defaultSize; }
    void setSize(int index, int size);
    int size(int index) const { return m_sizes.at(static_cast<std::size_t>(index)); }
    void setFirst(int first);
    int first() const { return m_first; }
    void setExtent(int pixels) { m_extent = pixels; }
    int extent() const { return m_extent; }

    // Where the cell begins, or -1 while it is scrolled out of view (the position may lie
    // beyond the extent).
    int start(int index) const;
    // The cell under a pixel, or -1 past the last cell or on no visible cell.
    int indexAt(int pos) const;
    // The cells that cover the extent: the fixed ones, then from `first` on.
    std::vector<int> visible() const;
    // The pixel just after the last visible cell's line, at most the extent.
    int end() const;
    // Pixels taken by the fixed cells and their lines.
    int fixedExtent() const;
    // The largest `first` worth scrolling to: the one that shows the last cell at the end.
    int lastFirst() const;
    // The `first` that shows the cell whole with as little scrolling as possible.
    int firstToShow(int index) const;
    // How many scrolled cells from `first` on are wholly visible (at least 1).
    int fullyVisible() const;

private:
    int room() const { return m_extent - fixedExtent(); }
    int clampFirst(int first) const;

    std::vector<int> m_sizes;
    int m_fixed = 0;
    int m_first = 0;
    int m_defaultSize = 0;
    int m_extent = 0;
};

// A cell of the two axes in viewport coordinates; empty while it is scrolled out of view.
QRect cellRect(const GridAxis& cols, const GridAxis& rows, int col, int row);

} // namespace quorvel::platform

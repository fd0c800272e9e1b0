#include "platform/grid/GridColumnResize.h"

#include <algorithm>
#include <cstdlib>

namespace quorvel::platform {

namespace {

// How close to a column's right border the title row offers to resize it.
constexpr int Grip = 3;

} // namespace

int GridColumnResize::gripAt(QPoint pos) const {
    if (m_rows.indexAt(pos.y()) != 0 || m_rows.fixed() == 0) {
        return -1;
    }
    for (const int c : m_cols.visible()) {
        const int border = m_cols.start(c) + m_cols.size(c);
        if (c >= m_cols.fixed() && std::abs(pos.x() - border) < Grip) {
            return c;
        }
    }
    return -1;
}

int GridColumnResize::widthAt(int x) const {
    return std::max(MinWidth, x - m_cols.start(m_col));
}

} // namespace quorvel::platform

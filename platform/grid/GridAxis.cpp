#include "platform/grid/GridAxis.h"

#include <algorithm>

namespace quorvel::platform {

void GridAxis::setCount(int count) {
    m_sizes.resize(static_cast<std::size_t>(std::max(count, 0)), m_defaultSize);
    m_fixed = std::min(m_fixed, this->count());
    m_first = clampFirst(m_first);
}

void GridAxis::setFixed(int fixed) {
    m_fixed = std::clamp(fixed, 0, count());
    m_first = clampFirst(m_first);
}

void GridAxis::setDefaultSize(int size) {
    m_defaultSize = std::max(size, 0);
    std::fill(m_sizes.begin(), m_sizes.end(), m_defaultSize);
}

void GridAxis::setSize(int index, int size) {
    m_sizes.at(static_cast<std::size_t>(index)) = std::max(size, 0);
}

void GridAxis::setFirst(int first) {
    m_first = clampFirst(first);
}

int GridAxis::clampFirst(int first) const {
    return std::clamp(first, m_fixed, std::max(m_fixed, count() - 1));
}

int GridAxis::start(int index) const {
    if (index < 0 || index >= count() || (index >= m_fixed && index < m_first)) {
        return -1;
    }
    int pos = 0;
    for (int i = 0; i < m_fixed && i < index; ++i) {
        pos += size(i) + LineWidth;
    }
    for (int i = std::max(m_first, m_fixed); i < index; ++i) {
        pos += size(i) + LineWidth;
    }
    return pos;
}

int GridAxis::indexAt(int pos) const {
    if (pos < 0) {
        return -1;
    }
    for (const int i : visible()) {
        const int begin = start(i);
        if (pos < begin + size(i) + LineWidth) {
            return i;
        }
    }
    return -1;
}

std::vector<int> GridAxis::visible() const {
    std::vector<int> cells;
    int pos = 0;
    for (int i = 0; i < m_fixed && pos < m_extent; ++i) {
        cells.push_back(i);
        pos += size(i) + LineWidth;
    }
    for (int i = m_first; i < count() && i >= m_fixed && pos < m_extent; ++i) {
        cells.push_back(i);
        pos += size(i) + LineWidth;
    }
    return cells;
}

int GridAxis::end() const {
    const std::vector<int> cells = visible();
    if (cells.empty()) {
        return 0;
    }
    return std::min(m_extent, start(cells.back()) + size(cells.back()) + LineWidth);
}

int GridAxis::fixedExtent() const {
    int pos = 0;
    for (int i = 0; i < m_fixed; ++i) {
        pos += size(i) + LineWidth;
    }
    return pos;
}

int GridAxis::lastFirst() const {
    int used = 0;
    for (int i = count() - 1; i >= m_fixed; --i) {
        used += size(i) + LineWidth;
        if (used - LineWidth > room()) {
            return std::min(i + 1, count() - 1);
        }
    }
    return m_fixed;
}

int GridAxis::firstToShow(int index) const {
    if (index < m_fixed || index >= count()) {
        return m_first;
    }
    if (index < m_first) {
        return index;
    }
    int first = m_first;
    auto tail = [&](int from) {
        int used = 0;
        for (int i = from; i <= index; ++i) {
            used += size(i) + LineWidth;
        }
        return used;
    };
    while (first < index && tail(first) - LineWidth > room()) {
        ++first;
    }
    return first;
}

int GridAxis::fullyVisible() const {
    int used = 0;
    int shown = 0;
    for (int i = m_first; i < count() && i >= m_fixed; ++i) {
        used += size(i) + LineWidth;
        if (used - LineWidth > room()) {
            break;
        }
        ++shown;
    }
    return std::max(shown, 1);
}

QRect cellRect(const GridAxis& cols, const GridAxis& rows, int col, int row) {
    const int x = cols.start(col);
    const int y = rows.start(row);
    if (x < 0 || y < 0) {
        return {};
    }
    return QRect(x, y, cols.size(col), rows.size(row));
}

} // namespace quorvel::platform

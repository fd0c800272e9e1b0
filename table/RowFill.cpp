#include "RowFill.h"

#include <charconv>
#include <stdexcept>

namespace quorvel {

RowFill::RowFill(std::size_t lineIndex, std::string_view line) {
    const auto number = std::to_chars(m_number.data(), m_number.data() + m_number.size(),
                                      static_cast<unsigned long long>(lineIndex) + 1);
    m_cells[0] =
        std::string_view(m_number.data(), static_cast<std::size_t>(number.ptr - m_number.data()));

    // 37 cuts off the front: a cut with no TAB left gives an empty piece and leaves the
    // rest as it is. Pieces 36 and 37 are dropped; what remains goes to the last cell.
    std::string_view rest = line.substr(0, MaxLineLength);
    for (int cut = 1; cut <= 37; ++cut) {
        const std::size_t tab = rest.find('\t');
        if (tab == std::string_view::npos) {
            break; // every further piece is empty and the rest stays
        }
        if (cut <= 35) {
            m_cells[static_cast<std::size_t>(cut)] = rest.substr(0, tab);
        }
        rest.remove_prefix(tab + 1);
    }
    m_cells[36] = rest;
}

std::string_view RowFill::cell(int col) const {
    if (col < 0 || col >= CellGrid::ColCount) {
        throw std::out_of_range("cell outside the row");
    }
    return m_cells[static_cast<std::size_t>(col)];
}

} // namespace quorvel

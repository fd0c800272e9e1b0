#include "table/scan/TableBytes.h"

namespace quorvel {

TableBytes::TableBytes(const std::string& path) : m_file(path), m_text(m_file) {
    if (m_text.inMemory()) {
        m_file.ensureUnchanged(); // all of the document has been read
    }
}

} // namespace quorvel

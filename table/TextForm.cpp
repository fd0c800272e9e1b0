#include "table/TextForm.h"

#include "table/UnicodeWriter.h"

namespace quorvel {

void TextForm::write(const TextBuffer& lines,
                     const std::function<void(std::string_view)>& write) const {
    if (m_encoding == TextEncoding::Bytes) {
        lines.writeCrLfText(write);
        return;
    }
    UnicodeWriter(m_encoding, m_lost, write).write(lines.text());
}

} // namespace quorvel

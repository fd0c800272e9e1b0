#include "table/rtf/CodePageTable.h"

#include <string>
#include <string_view>

namespace quorvel {

CodePageTable::CodePageTable(CharConverter& converter, unsigned codePage)
    : m_converter(converter), m_codePage(codePage) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (byte < 0x80) {
            m_single[byte] = {Kind::Character, 1, {c}}; // 7-bit text is taken as it is
        } else {
            m_single[byte] = convert(&c, 1);
        }
    }
}

CodePageTable::Entry CodePageTable::convert(const char* bytes, std::size_t size) {
    std::string out;
    Entry entry;
    switch (m_converter.appendFromCodePage(m_codePage, std::string_view(bytes, size), out)) {
    case CharConverter::Result::Done:
        if (out.size() > sizeof entry.bytes) {
            return entry; // more than one character: none of a code page's
        }
        entry.kind = Kind::Character;
        entry.size = static_cast<std::uint8_t>(out.size());
        out.copy(entry.bytes, out.size());
        return entry;
    case CharConverter::Result::Incomplete:
        entry.kind = size == 1 ? Kind::Lead : Kind::Longer;
        return entry;
    case CharConverter::Result::Lacking:
        entry.kind = Kind::Lacking;
        return entry;
    case CharConverter::Result::Invalid:
        break;
    }
    return entry;
}

void CodePageTable::makeRow(unsigned char lead) {
    auto row = std::make_unique<Row>();
    for (unsigned trail = 0; trail < 256; ++trail) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        (*row)[trail] = convert(bytes, 2);
    }
    m_rows[lead] = std::move(row);
}

} // namespace quorvel

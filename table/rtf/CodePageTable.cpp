#include "table/rtf/CodePageTable.h"

#include <cstring>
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

const CodePageTable::Entry* CodePageTable::follow(const Entry& prefix, const unsigned char* bytes,
                                                  std::size_t size) {
    if (size == 1) {
        return &pair(bytes[0], bytes[1]);
    }
    // The prefix's entry is one of this table's rows: it may be changed here.
    auto& entry = const_cast<Entry&>(prefix);
    if (entry.kind == Kind::Longer && !makeLongerRow(entry, bytes, size)) {
        return nullptr;
    }
    std::uint16_t row = 0;
    std::memcpy(&row, entry.bytes, sizeof row);
    return &(*m_longerRows[row])[bytes[size]];
}

bool CodePageTable::makeLongerRow(Entry& entry, const unsigned char* prefix, std::size_t size) {
    if (m_longerRows.size() == MostLongerRows || size > 3) {
        return false;
    }
    auto row = std::make_unique<Row>();
    char bytes[4];
    std::memcpy(bytes, prefix, size);
    for (unsigned next = 0; next < 256; ++next) {
        bytes[size] = static_cast<char>(next);
        Entry& made = (*row)[next];
        made = convert(bytes, size + 1);
        if (made.kind == Kind::Longer && size + 1 == 4) {
            made.kind = Kind::Invalid; // no character of a code page takes more bytes
        }
    }
    const auto number = static_cast<std::uint16_t>(m_longerRows.size());
    m_longerRows.push_back(std::move(row));
    entry.kind = Kind::Lead;
    std::memcpy(entry.bytes, &number, sizeof number);
    return true;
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

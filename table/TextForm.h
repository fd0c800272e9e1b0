#pragma once

#include "table/LostCharacters.h"
#include "table/TextBuffer.h"
#include "table/TextEncoding.h"

#include <functional>
#include <string_view>
#include <utility>

namespace quorvel {

// The form a table's text had in its file, which Save writes it back in: 8-bit bytes as they
// were, or a Unicode encoding with its byte-order mark and the characters that the program's
// code page lacks, as the bytes they were.
class TextForm {
public:
    TextForm() = default;
    TextForm(TextEncoding encoding, LostCharacters lost)
        : m_encoding(encoding), m_lost(std::move(lost)) {}

    TextEncoding encoding() const { return m_encoding; }

    // The lines in this form, each followed by CR LF, handed to write in pieces.
    void write(const TextBuffer& lines, const std::function<void(std::string_view)>& write) const;

private:
    TextEncoding m_encoding = TextEncoding::Bytes;
    LostCharacters m_lost;
};

} // namespace quorvel

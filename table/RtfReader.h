#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// True when the content is a Rich Text Format document: it begins with "{\rtf".
bool looksLikeRtf(std::string_view content);

// The plain text of an RTF document: bytes as they are (no code-page conversion), line
// breaks as "\r\n"; never throws except std::bad_alloc.
//
// Read: plain characters, \par and \line (and a backslash before a raw CR or LF) as line
// breaks, \tab, \'hh, \\ \{ \}, \~ as a space and \_ as a hyphen. \uN keeps its fallback
// characters, which are already in the file's 8-bit code page. Skipped: the groups of
// \fonttbl, \colortbl, \stylesheet, \info, \pict, \object and every {\* ...} group, the
// bytes of \binN, raw CR, LF and NUL bytes, and every other control word. Reading ends at
// the brace that closes the outermost group; whatever follows it is ignored. Malformed
// input is read leniently to its end in one pass with constant state.
std::string rtfToText(std::string_view rtf);

} // namespace quorvel

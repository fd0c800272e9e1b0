#pragma once

#include "table/rtf/TextBlock.h"

#include <cstdint>
#include <string_view>

namespace quorvel {

// What a Rich Text Format document begins with.
inline constexpr std::string_view RtfMark = "{\\rtf";

// True when the content is a Rich Text Format document: it begins with "{\rtf".
inline bool looksLikeRtf(std::string_view content) {
    return content.starts_with(RtfMark);
}

// The plain text of an RTF document, as a rich-text control gives it, in the program's
// 8-bit code page (UTF-8 on Linux, the ANSI code page on Windows); line breaks as "\r\n".
// Never throws except std::bad_alloc.
//
// Read: plain characters; \par, \sect and \line (and a backslash before a raw CR or LF)
// as line breaks, \tab; a table's \cell and \nestcell as a TAB, \row and \nestrow as a line
// break that drops the TAB of the row's last cell, and cells past the row's \cellx none of
// its own unless they hold text; \par and \line in a cell as a space; \\ \{ \}, \~ as a
// no-break space, \_ as a non-breaking hyphen; the quotes, dashes, bullet and spaces of
// \lquote, \emdash, \bullet, \enspace and the like.
// \uN is the character N (negative N as written for values above 32767, surrogate pairs
// joined) and the \ucN characters after it, its fallback, are skipped; where the
// program's code page lacks the character, the fallback stands for it, or "?". \'hh and
// raw 8-bit bytes are read in the code page that the current font's \fcharset or \cpg
// names, else the document's (\ansicpg, or \ansi, \mac, \pc, \pca; Windows-1252 when
// none is given); a byte that is no character there, or one the program's code page
// lacks, becomes "?", and so does a double-byte code the system does not know (but a
// user-defined one, which is the private-use character Windows gives it). \'00 is none.
//
// Skipped: page headers and footers, footnotes, annotations, pictures, shapes, objects,
// field instructions (a field's result is read), index and contents entries, the font,
// colour, style, list, revision and file tables, the document information, list
// numbers written for older readers, every {\* ...} group but \nesttableprops (and a
// document-information one whose star lost its backslash, {*\generator ...}), the bytes
// of \binN, raw CR, LF and NUL bytes, and every other control word. Reading ends at the
// brace that closes the outermost group; whatever follows it is ignored. Malformed input
// is read leniently to its end in one pass, without recursion, with a few bytes of state
// for each group that changes the font or \ucN.
TextBlock rtfText(std::string_view rtf);
// The same for a document of size bytes that read gives: read a piece at a time, never
// held whole. Throws what read throws, and std::bad_alloc.
TextBlock rtfText(std::uint64_t size, const ReadExactly& read);

} // namespace quorvel

#pragma once

namespace quorvel {

// The shape of the double-byte Windows code pages (Japanese 932, Simplified Chinese 936,
// Korean 949, Traditional Chinese 950, Johab 1361): which bytes lead a character of two,
// which may follow as its trail, and the user-defined codes, which Windows gives as
// characters of the private-use area. A lead byte and its trail are one character whatever
// the system's conversion knows of them, as a rich-text control reads them.
class DoubleByteCodes {
public:
    // Whether byte leads a character of two in codePage; false in any other code page.
    static bool isLead(unsigned codePage, unsigned char byte);
    // Whether byte may be the second of a character in codePage: in one of the code pages
    // above by its own ranges, in any other 0x40 to 0xFE but 0x7F.
    static bool isTrail(unsigned codePage, unsigned char byte);
    // The private-use character Windows gives the user-defined code lead, trail of
    // codePage; 0 for any other.
    static char32_t userDefined(unsigned codePage, unsigned char lead, unsigned char trail);
};

} // namespace quorvel

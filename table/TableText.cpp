#include "TableText.h"

#include "RtfReader.h"

namespace quorvel {

std::string tableText(std::string content) {
    if (looksLikeRtf(content)) {
        return rtfToText(content);
    }
    return content;
}

} // namespace quorvel

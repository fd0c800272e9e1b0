#include "table/ErrorText.h"

namespace quorvel {

std::string errorText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

} // namespace quorvel

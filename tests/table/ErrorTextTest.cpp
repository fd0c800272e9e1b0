#include "table/ErrorText.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct ErrorTextCase {
    std::string_view message;
    std::string_view shown;
};

TEST(ErrorText, AddsAFullStopOnlyAfterCharactersThatComeAfterIt) {
    const ErrorTextCase cases[] = {
        {"", ""},
        {"Cannot open file /tmp/LvlTypes.txt", "Cannot open file /tmp/LvlTypes.txt."},
        {"Failed to Load Stream", "Failed to Load Stream."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a slash /", "ends in a slash /."}, // "/" comes right after "."
        {"Done.", "Done."},
        {"trailing space ", "trailing space "},
        {"Stop!", "Stop!"},
        {"(quoted)", "(quoted)"},
        {"a, b,", "a, b,"},
        {"dash -", "dash -"},
        {"line\n", "line\n"},
        {"high byte \xe4", "high byte \xe4."}, // counted as unsigned, like a double-byte lead
    };
    for (const ErrorTextCase& c : cases) {
        EXPECT_EQ(errorText(c.message), c.shown) << c.message;
    }
}

} // namespace
} // namespace quorvel

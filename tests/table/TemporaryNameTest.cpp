// The names of a save's temporaries, as Linux (bytes) and Windows (UTF-16) spell them:
// both are tried here, so that the Windows form is checked on Linux too.

#include "table/TemporaryName.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvel {
namespace {

template <class Char> std::basic_string<Char> text(std::string_view ascii) {
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

template <class Char> class TemporaryNameTest : public ::testing::Test {};
using Chars = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(TemporaryNameTest, Chars);

TYPED_TEST(TemporaryNameTest, NamesTheTableAndTheProcessThatMadeIt) {
    using Char = TypeParam;
    const auto table = text<Char>("LvlTypes.txt");
    const auto name = temporaryName<Char>(table, 4194305, 17);
    EXPECT_EQ(name, text<Char>(".LvlTypes.txt.quorvel-4194305-17.tmp"));
    EXPECT_TRUE(isTemporaryOf<Char>(name, table));
    EXPECT_EQ(temporaryOwner<Char>(name, table), 4194305u);
    EXPECT_LE(name.size(), temporaryLength<Char>(table));
    // Ten digits each at the most.
    EXPECT_EQ(temporaryLength<Char>(table),
              temporaryName<Char>(table, 4294967295u, 4294967295u).size());
}

TYPED_TEST(TemporaryNameTest, TellsAnotherTablesFilesFromItsOwn) {
    using Char = TypeParam;
    const auto table = text<Char>("LvlTypes.txt");
    for (const char* other :
         {".Other.txt.quorvel-4194305-0.tmp", ".LvlTypes.txt.quorvel-4194305-0.bak",
          "LvlTypes.txt.quorvel-4194305-0.tmp", ".LvlTypes.txt.tmp", "LvlTypes.txt~",
          ".LvlTypes.txt.quorvel-.tmp", ".LvlTypes.txt"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(isTemporaryOf<Char>(text<Char>(other), table));
    }
}

} // namespace
} // namespace quorvel

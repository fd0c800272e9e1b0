// The names of a save's temporaries, as Linux (bytes) and Windows (UTF-16) spell them:
// both are tried here, so that the Windows form is checked on Linux too.

#include "table/files/TemporaryName.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvel {
namespace {

// What NTFS and ext4 allow.
constexpr std::size_t Limit = 255;

template <class Char> std::basic_string<Char> text(std::string_view ascii) {
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

template <class Char> class TemporaryNameTest : public ::testing::Test {};
using Chars = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(TemporaryNameTest, Chars);

TYPED_TEST(TemporaryNameTest, NamesTheTableAndTheProcessThatMadeIt) {
    using Char = TypeParam;
    const auto table = text<Char>("LvlTypes.txt");
    const auto name = temporaryName<Char>(table, 4194305, 17, Limit);
    EXPECT_EQ(name, text<Char>(".LvlTypes.txt.quorvel-4194305-17.tmp"));
    EXPECT_EQ(temporaryOwner<Char>(name, table, Limit), 4194305u);
    EXPECT_EQ(temporaryOwner<Char>(temporaryName<Char>(table, 1, 0, Limit), table, Limit), 1u);
}

// Only names of exactly the program's own form are its temporaries: a user's
// ".LvlTypes.txt.quorvel-backup.tmp" is not.
TYPED_TEST(TemporaryNameTest, TellsEveryOtherNameFromItsOwn) {
    using Char = TypeParam;
    const auto table = text<Char>("LvlTypes.txt");
    for (const char* other : {
             ".LvlTypes.txt.quorvel-backup.tmp",
             ".LvlTypes.txt.quorvel-12.tmp",
             ".LvlTypes.txt.quorvel-12-.tmp",
             ".LvlTypes.txt.quorvel--3.tmp",
             ".LvlTypes.txt.quorvel-012-3.tmp",
             ".LvlTypes.txt.quorvel-12-03.tmp",
             ".LvlTypes.txt.quorvel-0-3.tmp",
             ".LvlTypes.txt.quorvel-12-3x.tmp",
             ".LvlTypes.txt.quorvel-12-3.tmp.tmp",
             ".LvlTypes.txt.quorvel-12-3.TMP",
             ".LvlTypes.txt.quorvel-+12-3.tmp",
             ".LvlTypes.txt.quorvel-12345678901-3.tmp",
             ".LvlTypes.txt.quorvel-12-3.bak",
             ".Other.txt.quorvel-12-3.tmp",
             ".LvlTypes.txt.x.quorvel-12-3.tmp",
             "LvlTypes.txt.quorvel-12-3.tmp",
             ".LvlTypes.txt.tmp",
             "LvlTypes.txt~",
             ".LvlTypes.txt",
             "",
         }) {
        SCOPED_TRACE(other);
        EXPECT_EQ(temporaryOwner<Char>(text<Char>(other), table, Limit), 0u);
    }
    EXPECT_EQ(temporaryOwner<Char>(text<Char>(".LvlTypes.txt.quorvel-12-0.tmp"), table, Limit),
              12u);
    EXPECT_EQ(temporaryOwner<Char>(text<Char>(".LvlTypes.txt.quorvel-4294967295-4294967295.tmp"),
                                   table, Limit),
              4294967295u);
}

// A table whose name is long but legal still gets a temporary within the folder's limit,
// however many digits its numbers take, and knows it for its own.
TYPED_TEST(TemporaryNameTest, CutsALongTablesNameToFitTheFolder) {
    using Char = TypeParam;
    for (const std::size_t length : {219u, 220u, 221u, 235u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::basic_string<Char> table(length, Char('L'));
        const auto name = temporaryName<Char>(table, 4294967295u, 4294967295u, Limit);
        EXPECT_LE(name.size(), Limit);
        EXPECT_EQ(temporaryOwner<Char>(name, table, Limit), 4294967295u);
        EXPECT_EQ(temporaryName<Char>(table, 7, 0, Limit)
                      .substr(0, 1 + std::min<std::size_t>(length, 220)),
                  Char('.') + table.substr(0, std::min<std::size_t>(length, 220)));
    }
    // A smaller limit, as some file systems have.
    const std::basic_string<Char> table(100, Char('L'));
    EXPECT_LE(temporaryName<Char>(table, 4294967295u, 4294967295u, 64).size(), 64u);
}

// The names the old bytes of a failed save are kept under: the table's, cut as a
// temporary's is, within the folder's limit on every try, and never one that a later
// save would take for a stale temporary and remove.
TYPED_TEST(TemporaryNameTest, KeptBytesTakeNamesThatFitAndNoSaveRemoves) {
    using Char = TypeParam;
    const auto table = text<Char>("LvlTypes.txt");
    EXPECT_EQ(keptName<Char>(table, 0, Limit), text<Char>("LvlTypes.txt.quorvel-old"));
    EXPECT_EQ(keptName<Char>(table, 1, Limit), text<Char>("LvlTypes.txt.quorvel-old-2"));
    for (const std::size_t length : {12u, 220u, 221u, 255u}) {
        SCOPED_TRACE(length);
        const std::basic_string<Char> name(length, Char('L'));
        for (int attempt = 0; attempt < KeptNameAttempts; ++attempt) {
            const auto kept = keptName<Char>(name, attempt, Limit);
            EXPECT_LE(kept.size(), Limit);
            EXPECT_EQ(kept.substr(0, std::min<std::size_t>(length, 220)),
                      name.substr(0, std::min<std::size_t>(length, 220)));
            EXPECT_EQ(temporaryOwner<Char>(kept, name, Limit), 0u);
        }
    }
}

// The cut falls between characters: a name of three-byte characters (UTF-8, Linux) or of
// characters outside the BMP (UTF-16 surrogate pairs, Windows) is not cut inside one,
// wherever the folder's limit falls.
TEST(TemporaryName, CutsALongNameBetweenCharacters) {
    std::string bytes;
    while (bytes.size() < 250) {
        bytes += "\xE2\x82\xAC"; // the euro sign
    }
    const std::string name = temporaryName<char>(bytes, 1, 0, Limit);
    const std::string part = name.substr(1, name.find(".quorvel-") - 1);
    EXPECT_EQ(part.size(), 219u);
    EXPECT_EQ(bytes.substr(0, part.size()), part);
    EXPECT_EQ(temporaryOwner<char>(name, bytes, Limit), 1u);

    std::wstring pairs = L"x";
    while (pairs.size() < 250) {
        pairs += L"\xD83C\xDFB2"; // a die, U+1F3B2
    }
    const std::wstring wide = temporaryName<wchar_t>(pairs, 1, 0, Limit);
    const std::wstring widePart = wide.substr(1, wide.find(L".quorvel-") - 1);
    EXPECT_EQ(widePart.size(), 219u);
    EXPECT_EQ(pairs.substr(0, widePart.size()), widePart);
    EXPECT_EQ(temporaryOwner<wchar_t>(wide, pairs, Limit), 1u);
}

} // namespace
} // namespace quorvel

#include "platform/AccessKeys.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace quorvel::platform {
namespace {

struct KeyCase {
    const char* caption;
    std::optional<char> key;
};

TEST(AccessKeyOf, TheLastSingleAmpersandMarksTheKey) {
    const KeyCase cases[] = {
        {"&File", 'F'},
        {"E&xit", 'X'},
        {"Save &As..", 'A'},
        {"Edit", std::nullopt},
        {"Fish && Chips", std::nullopt},
        {"&a&b", 'B'},
        {"&&&x", 'X'},
        {"x&", std::nullopt},
        {"", std::nullopt},
        {"&Me^^", 'M'},
    };
    for (const KeyCase& c : cases) {
        const std::optional<QChar> key = accessKeyOf(QString::fromUtf8(c.caption));
        const std::optional<QChar> expected =
            c.key ? std::optional<QChar>(QChar::fromLatin1(*c.key)) : std::nullopt;
        EXPECT_EQ(key, expected) << c.caption;
    }
}

struct LevelCase {
    const char* what;
    QStringList captions;
    QStringList expected;
};

void PrintTo(const LevelCase& level, std::ostream* out) {
    *out << level.what;
}

class CompleteAccessKeys : public testing::TestWithParam<LevelCase> {};

TEST_P(CompleteAccessKeys, GivesEachItemAFreeKey) {
    EXPECT_EQ(completeAccessKeys(GetParam().captions), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MenuLevels, CompleteAccessKeys,
    testing::Values(
        LevelCase{"the menu bar: Edit gets its E",
                  {"&File", "Edit", "&Help"},
                  {"&File", "&Edit", "&Help"}},
        LevelCase{"the File menu is complete already",
                  {"&Open", "&Save", "Save &As..", "-", "E&xit"},
                  {"&Open", "&Save", "Save &As..", "-", "E&xit"}},
        LevelCase{"the Edit menu is complete already",
                  {"&Calc Quorvel", "Copy &Quorvel", "&Edit LvlTypes.txt"},
                  {"&Calc Quorvel", "Copy &Quorvel", "&Edit LvlTypes.txt"}},
        LevelCase{"the Help menu is complete already", {"&Me^^", "&About"}, {"&Me^^", "&About"}},
        LevelCase{"a repeated key moves to the next free letter",
                  {"&Open", "&Options"},
                  {"&Open", "O&ptions"}},
        LevelCase{"keys compare without case", {"&open", "&Other"}, {"&open", "O&ther"}},
        LevelCase{"only the later of two items gives way",
                  {"&Copy", "&Cut", "&Close"},
                  {"&Copy", "C&ut", "C&lose"}},
        LevelCase{"a later item's own key is not free", {"Alpha", "&Apple"}, {"A&lpha", "&Apple"}},
        LevelCase{"digits can be keys", {"&Xy", "X9"}, {"&Xy", "X&9"}},
        LevelCase{"punctuation is skipped", {"&Save", "..!Save"}, {"&Save", "..!S&ave"}},
        LevelCase{"nothing free leaves the caption as it was",
                  {"&Ab", "&B", "Ab", "&a"},
                  {"&Ab", "&B", "Ab", "&a"}},
        LevelCase{"a literal ampersand is no key", {"Fish && Chips"}, {"&Fish && Chips"}},
        LevelCase{"a key may follow a literal ampersand", {"&&x"}, {"&&&x"}},
        LevelCase{"separators are left alone", {"-", "-", "Go"}, {"-", "-", "&Go"}},
        LevelCase{"an empty caption stays empty", {"", "&A"}, {"", "&A"}}),
    [](const testing::TestParamInfo<LevelCase>& param) {
        std::string name;
        for (const char c : std::string(param.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

struct ShownCase {
    const char* caption;
    const char* shown;
};

TEST(ShownText, DropsTheMarksAndShowsADoubledAmpersandOnce) {
    const ShownCase cases[] = {
        {"&File", "File"}, {"E&xit", "Exit"}, {"&0", "0"},        {"Fish && Chips", "Fish & Chips"},
        {"&&&x", "&x"},    {"x&", "x"},       {"&&", "&"},        {"", ""},
        {"a&b&c", "abc"},  {"&Me^^", "Me^^"}, {"plain", "plain"}, {"&&&&", "&&"},
    };
    const QFontMetrics metrics{QFont()};
    for (const ShownCase& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        EXPECT_EQ(shownText(caption), QString::fromUtf8(c.shown)) << c.caption;
        // The toolkit lays the caption out as that text when it draws the marks.
        EXPECT_EQ(metrics.size(Qt::TextShowMnemonic, caption).width(),
                  metrics.size(0, shownText(caption)).width())
            << c.caption;
    }
}

} // namespace
} // namespace quorvel::platform

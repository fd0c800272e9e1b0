// The RTF that LibreOffice Writer and AbiWord wrote of one TAB table (fixtures/levels.txt,
// with a page header and footer, once as TAB-separated paragraphs and once as a table;
// fixtures/make-fixtures.sh remakes them), read as the window and the batch command read
// it: each must give the TAB table's lines, names and masks.

#include "cli/MaskCommand.h"
#include "table/RowMask.h"
#include "table/TableDocument.h"
#include "tests/support/ProgramText.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using test::programText;

std::string fixture(std::string_view name) {
    return std::string(QUORVEL_FIXTURES_DIR) + "/" + std::string(name);
}

struct Writer {
    const char* file;
    // Empty paragraphs the writer puts before and after a table: a rich-text control
    // shows them as empty lines too.
    std::size_t emptyBefore;
    std::size_t emptyAfter;
    // Its fallback for the full-width zero "\uff10" is a plain "0" (LibreOffice), not
    // nothing (AbiWord writes \uc0).
    bool zeroFallback;
};

constexpr Writer Writers[] = {
    {"levels-tabs.libreoffice.rtf", 0, 0, true},
    {"levels-table.libreoffice.rtf", 0, 1, true},
    {"levels-tabs.abiword.rtf", 0, 0, false},
    {"levels-table.abiword.rtf", 1, 2, false},
};

// What the program holds of a line of the TAB table when a writer wrote it as RTF: the
// line itself in UTF-8; in Windows-1252, with the characters it lacks as the writer's
// fallback ("?", or "0" for the full-width zero) or "?".
std::optional<std::string> asRead(std::string line, const Writer& writer) {
    const std::pair<std::string, std::string> lacking[] = {
        {"\u00dcnterwelt", "\xdcnterwelt"},
        {"\u041f\u0435\u0449\u0435\u0440\u0430", "??????"},
        {"\u68ee\u6797", "??"},
        {"\uff10", writer.zeroFallback ? "0" : "?"},
        {"Cr\u00e8me \u00c6r\u00f8 \u65e5\u672c", "Cr\xe8me \xc6r\xf8 ??"},
    };
    std::string cp1252 = line;
    for (const auto& [from, to] : lacking) {
        if (const std::size_t at = cp1252.find(from); at != std::string::npos) {
            cp1252.replace(at, from.size(), to);
        }
    }
    return programText(line, cp1252);
}

std::vector<std::string> linesOf(const TableDocument& document) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < document.MyEdit().lineCount(); ++i) {
        lines.emplace_back(document.MyEdit().line(i));
    }
    return lines;
}

std::vector<std::int32_t> masksOf(TableDocument& document) {
    document.FillGridFromText();
    std::vector<std::int32_t> masks;
    for (std::size_t row = 0; row < document.MyEdit().lineCount(); ++row) {
        masks.push_back(RowMask(document.MyGrid(), static_cast<int>(row)));
    }
    return masks;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The mask bits of cells where the source has a full-width zero and the program a plain
// "0", its fallback: those bits are clear in what the program reads.
std::int32_t zerosReadAsPlain(const std::string& source, const std::string& read) {
    const std::vector<std::string> from = fieldsOf(source);
    const std::vector<std::string> to = fieldsOf(read);
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < 32 && 2 + k < from.size() && 2 + k < to.size(); ++k) {
        if (from[2 + k] == "\uff10" && to[2 + k] == "0") {
            bits |= std::uint32_t{1} << k;
        }
    }
    return static_cast<std::int32_t>(bits);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string batchOutput(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> out(std::tmpfile());
    const std::unique_ptr<std::FILE, FileCloser> err(std::tmpfile());
    const std::vector<std::string_view> args = {path};
    EXPECT_EQ(MaskCommand(out.get(), err.get()).run(args), 0) << path;
    std::rewind(out.get());
    std::string content;
    char piece[4096];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, out.get())) > 0;) {
        content.append(piece, got);
    }
    return content;
}

class RtfFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_table.Load(fixture("levels.txt"));
        m_lines = linesOf(m_table);
        m_masks = masksOf(m_table);
    }

    // The lines and masks the program must give for what writer wrote of the table.
    void expectedFor(const Writer& writer, std::vector<std::string>& lines,
                     std::vector<std::int32_t>& masks) const {
        lines.assign(writer.emptyBefore, "");
        masks.assign(writer.emptyBefore, -1); // an empty cell counts as set
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const std::optional<std::string> line = asRead(m_lines[i], writer);
            if (!line) {
                return;
            }
            lines.push_back(*line);
            masks.push_back(m_masks[i] & ~zerosReadAsPlain(m_lines[i], *line));
        }
        lines.insert(lines.end(), writer.emptyAfter, "");
        masks.insert(masks.end(), writer.emptyAfter, -1);
    }

    TableDocument m_table;
    std::vector<std::string> m_lines;
    std::vector<std::int32_t> m_masks;
};

// The source, as the writers were given it: its bytes unchanged, whatever the code page.
TEST_F(RtfFixtureTest, TheTabTableIsReadByteForByte) {
    const std::string content = test::TempDir::read(fixture("levels.txt"));
    std::string joined;
    for (const std::string& line : m_lines) {
        joined += line + "\r\n";
    }
    EXPECT_EQ(joined, content);
    // Title, then rows with the masks they were made for: a full-width zero in b0 and an
    // empty b5 count as set.
    const std::vector<std::int32_t> masks = {-1, 0, 9, -2147483520, 5, 1431655797, -1};
    EXPECT_EQ(m_masks, masks);
}

TEST_F(RtfFixtureTest, EachWriterGivesTheLinesAndMasksOfTheTabTable) {
    if (!programText("", "")) {
        GTEST_SKIP() << test::noExpectationsForCodePage();
    }
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.file);
        TableDocument document;
        document.Load(fixture(writer.file));
        std::vector<std::string> lines;
        std::vector<std::int32_t> masks;
        expectedFor(writer, lines, masks);
        EXPECT_EQ(linesOf(document), lines);
        EXPECT_EQ(masksOf(document), masks);
        // The grid shows the names where the TAB table has them.
        for (std::size_t row = 0; row < lines.size(); ++row) {
            const std::string name = lines[row].substr(0, lines[row].find('\t'));
            EXPECT_EQ(document.MyGrid().cell(1, static_cast<int>(row)), name) << row;
        }
    }
}

TEST_F(RtfFixtureTest, TheBatchCommandPrintsTheNamesAndMasksOfTheTabTable) {
    if (!programText("", "")) {
        GTEST_SKIP() << test::noExpectationsForCodePage();
    }
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.file);
        std::vector<std::string> lines;
        std::vector<std::int32_t> masks;
        expectedFor(writer, lines, masks);
        std::string expected;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            expected += std::to_string(i + 1) + '\t' + lines[i].substr(0, lines[i].find('\t')) +
                        '\t' + std::to_string(masks[i]) + '\n';
        }
        EXPECT_EQ(batchOutput(fixture(writer.file)), expected);
    }
}

} // namespace
} // namespace quorvel

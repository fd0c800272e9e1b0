// Writes a level-types table of a given number of lines for the benchmark: a title line
// and records of 36 TAB-separated fields, CR LF breaks, about 190 bytes a line.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A small fixed generator, so that every run measures the same table.
std::uint32_t nextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void appendNumber(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_table LINES FILE\n", stderr);
        return 2;
    }
    const std::uint64_t lineCount = std::strtoull(argv[1], nullptr, 10);
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file) {
        std::perror(argv[2]);
        return 1;
    }
    std::uint32_t state = 2463534242u;
    std::string line;
    for (std::uint64_t i = 0; i < lineCount; ++i) {
        line.clear();
        for (int field = 1; field <= 36; ++field) {
            if (field > 1) {
                line += '\t';
            }
            if (i == 0) {
                line += "Column";
                appendNumber(line, static_cast<std::uint64_t>(field));
            } else if (field == 1) {
                line += "LevelType_";
                appendNumber(line, i);
            } else if (field == 2) {
                line += "Description of level type ";
                appendNumber(line, i % 977);
                line += ", made for measuring";
            } else if (field <= 34) {
                // Mostly flags, some values, some that only look like "0".
                static const char* const values[] = {"0",  "0",    "0",     "1",  "1",     "00",
                                                     "12", "3456", "255",   "7",  "99999", "1024",
                                                     "0 ", "O",    "65535", "100"};
                line += values[nextRandom(state) % 16];
            } else {
                appendNumber(line, nextRandom(state));
            }
        }
        line += "\r\n";
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) {
            std::perror(argv[2]);
            return 1;
        }
    }
    if (std::fclose(file) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}

#include "cli/MaskCommand.h"

#include "QuorvelVersion.h"
#include "cli/Console.h"
#include "cli/MaskPipeline.h"
#include "table/ErrorText.h"
#include "table/RowFill.h"
#include "table/RowMask.h"
#include "table/ShownText.h"
#include "table/files/TableError.h"
#include "table/scan/LineRange.h"
#include "table/scan/TableBytes.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

namespace {

constexpr std::string_view Version = "quorvel-mask " QUORVEL_VERSION_TEXT "\n";

// The usage, with what differs between systems: the names that ask for help, and the
// code page of what is written.
const std::string& usage() {
    static const std::string text = [] {
        constexpr std::string_view VersionName = "--version";
        const std::size_t width = std::max(Console::HelpNames.size(), VersionName.size()) + 2;
        auto option = [&](std::string_view names, std::string_view what) {
            return "  " + std::string(names) + std::string(width - names.size(), ' ') +
                   std::string(what) + "\n";
        };
        constexpr std::string_view Summary =
            "Usage: quorvel-mask FILE [LINE]\n"
            "Prints the row mask of every line of the table FILE after its title line, one\n"
            "LINE<TAB>NAME<TAB>MASK per line (LINE counted from 1, NAME the line's first field),\n"
            "or, given LINE, only the mask of that line (-1 past the end of the file).\n"
            "\n";
        return std::string(Summary) + std::string(Console::TextHelp) + "\n" +
               option(Console::HelpNames, "show this help and exit") +
               option(VersionName, "show the version and exit");
    }();
    return text;
}

// LINE: a positive decimal number; one too large for any file is simply past its end.
std::optional<std::size_t> parseLineNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    std::size_t number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec == std::errc::result_out_of_range) {
        return std::numeric_limits<std::size_t>::max();
    }
    if (number == 0) {
        return std::nullopt;
    }
    return number;
}

// An argument as the user typed it, in quotes, shown so that the message stays one line.
std::string quoted(std::string_view arg) {
    return "'" + shownText(arg) + "'";
}

std::string lineError(std::string_view arg) {
    return "LINE must be a line number from 1, not " + quoted(arg) + ".";
}

} // namespace

int MaskCommand::run(std::span<const std::string_view> args) {
    std::vector<std::string_view> operands;
    bool optionsEnded = false;
    for (const std::string_view arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || Console::isHelpOption(arg))) {
            std::fwrite(usage().data(), 1, usage().size(), m_out);
            return finishOutput();
        } else if (!optionsEnded && arg == "--version") {
            std::fwrite(Version.data(), 1, Version.size(), m_out);
            return finishOutput();
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            // After FILE, "-1" is a wrong LINE rather than an option.
            const bool lineLike =
                operands.size() == 1 && arg.find_first_not_of("-0123456789") == arg.npos;
            return usageError(lineLike ? lineError(arg) : "unknown option " + quoted(arg) + ".");
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.empty()) {
        return usageError("FILE is missing.");
    }
    if (operands.size() > 2) {
        return usageError("one FILE and at most one LINE, not also " + quoted(operands[2]) + ".");
    }
    const std::string path(operands[0]);
    if (operands.size() == 1) {
        return readTable([&] { return printAll(path); });
    }
    const std::optional<std::size_t> line = parseLineNumber(operands[1]);
    if (!line) {
        return usageError(lineError(operands[1]));
    }
    return readTable([&] { return printOne(path, *line - 1); });
}

int MaskCommand::readTable(const std::function<int()>& print) {
    try {
        return print();
    } catch (const TableError& error) {
        return failure(error.what());
    } catch (const std::bad_alloc&) {
        // Out of memory anywhere while the table is read and printed: it could not be loaded.
        return failure(TableError::failedToLoad().what());
    }
}

int MaskCommand::printAll(const std::string& path) {
    const TableBytes bytes(path);
    if (!MaskPipeline(bytes, m_out, m_workerCount).run()) {
        return failure("Cannot write the output");
    }
    return finishOutput();
}

int MaskCommand::printOne(const std::string& path, std::size_t lineIndex) {
    // Read only as far as the line, a range at a time; past the end it is an empty row.
    const TableBytes bytes(path);
    LineRange range;
    std::string head;
    std::uint64_t firstLine = 0;
    bool found = false;
    for (std::uint64_t begin = 0; begin < bytes.size(); begin += MaskPipeline::DefaultRangeSize) {
        range.read(bytes, begin,
                   std::min<std::uint64_t>(begin + MaskPipeline::DefaultRangeSize, bytes.size()));
        const std::size_t lineCount = range.lineCount();
        if (lineIndex - firstLine < lineCount) {
            std::uint64_t index = firstLine;
            range.forEachLine([&](std::string_view line) {
                if (index++ == lineIndex) {
                    head = line;
                }
            });
            found = true;
            break;
        }
        firstLine += lineCount;
    }
    if (!found) {
        bytes.ensureUnchanged(); // the whole file was read
    }
    const RowFill row(lineIndex, head);
    const std::string mask = std::to_string(RowMask(row)) + '\n';
    std::fwrite(mask.data(), 1, mask.size(), m_out);
    return finishOutput();
}

unsigned MaskCommand::defaultWorkerCount() {
    return std::max(std::thread::hardware_concurrency(), 1u);
}

int MaskCommand::usageError(const std::string& what) {
    const std::string text = "quorvel-mask: " + what + "\n" + usage();
    Console::write(m_err, text, TextCoding::Utf8);
    return 2;
}

int MaskCommand::failure(std::string_view message) {
    // The path in the message is shown as an argument is, control characters and all.
    const std::string text = "quorvel-mask: " + errorText(shownText(message)) + "\n";
    Console::write(m_err, text, TextCoding::Utf8);
    return 1;
}

int MaskCommand::finishOutput() {
    if (std::fflush(m_out) != 0 || std::ferror(m_out)) {
        return failure("Cannot write the output");
    }
    return 0;
}

} // namespace quorvel

#include "cli/OutputFile.h"

#include "tests/support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using test::TempDir;

// More pieces than one call takes, empty ones among them, and one of several megabytes.
std::vector<std::string> manyPieces() {
    std::vector<std::string> pieces;
    for (int i = 0; i < 300; ++i) {
        pieces.push_back(i % 7 == 0 ? std::string() : std::to_string(i) + std::string(i % 50, 'p'));
    }
    pieces.push_back(std::string(std::size_t{5} << 20, 'b'));
    pieces.emplace_back("end\n");
    return pieces;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& piece : pieces) {
        all += piece;
    }
    return all;
}

TEST(OutputFile, WritesThePiecesInOrderAfterWhatTheStreamHeld) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fputs("held by the stream;", stream);
    const std::vector<std::string> pieces = manyPieces();
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    OutputFile out(stream);
    EXPECT_TRUE(out.write(views));
    EXPECT_TRUE(out.write(views));
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(TempDir::read(path), "held by the stream;" + joined(pieces) + joined(pieces));
}

TEST(OutputFile, AWriteTheSystemRefusesIsFalseAndStaysSo) {
    TempDir dir;
    const std::string path = dir.file("in.txt");
    TempDir::write(path, "read only");
    std::FILE* stream = std::fopen(path.c_str(), "rb"); // a file that takes no writes
    ASSERT_NE(stream, nullptr);
    OutputFile out(stream);
    const std::vector<std::string_view> pieces = {"a", "b"};
    EXPECT_FALSE(out.write(pieces));
    const std::vector<std::string_view> none;
    EXPECT_FALSE(out.write(none)) << "nothing more is written after a failure";
    std::fclose(stream);
    EXPECT_EQ(TempDir::read(path), "read only");
}

#ifndef _WIN32
TEST(OutputFile, ThroughAPipeEverythingArrivesAndThePipeHasRoomForAMegabyte) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string received;
    std::thread reader([&] {
        char piece[4096];
        for (ssize_t got; (got = ::read(ends[0], piece, sizeof piece)) > 0;) {
            received.append(piece, static_cast<std::size_t>(got));
        }
    });
    std::FILE* stream = ::fdopen(ends[1], "wb");
    ASSERT_NE(stream, nullptr);
    const std::vector<std::string> pieces = manyPieces();
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    {
        OutputFile out(stream);
#ifdef F_GETPIPE_SZ
        EXPECT_GE(::fcntl(ends[1], F_GETPIPE_SZ), 1 << 20);
#endif
        EXPECT_TRUE(out.write(views));
    }
    std::fclose(stream);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received, joined(pieces));
}
#endif

} // namespace
} // namespace quorvel

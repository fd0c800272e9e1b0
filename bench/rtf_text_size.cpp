// Prints the size in bytes of the text that Load takes from a table file: for an RTF
// document its plain text, for a Unicode table its text in the program's code page, for the
// RTF benchmark's memory aim.
//
//   quorvel_rtf_text_size TABLE
#include "table/TableText.h"
#include "table/files/FileIo.h"
#include "table/files/TableError.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quorvel_rtf_text_size TABLE\n", stderr);
        return 2;
    }
    try {
        const quorvel::FileReader file(argv[1]);
        const quorvel::TableText text(file);
        std::printf("%llu\n", static_cast<unsigned long long>(text.size()));
    } catch (const quorvel::TableError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

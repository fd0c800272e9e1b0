#include "table/files/FileSizeSignal.h"

#include <csignal>

namespace quorvel {

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace quorvel

#include "cli/MaskCommand.h"
#include "cli/WorkerMemory.h"
#include "table/files/FileSizeSignal.h"

#include <cstdio>
#include <sched.h>
#include <string_view>
#include <vector>

namespace {

// The processors this process may run on (taskset, a container's cpuset), fewer than
// the machine's at times: more workers than those only wait on each other.
unsigned workerCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    }
    return quorvel::MaskCommand::defaultWorkerCount();
}

} // namespace

int main(int argc, char** argv) {
    quorvel::ignoreFileSizeSignal();
    quorvel::keepWorkerMemorySmall();
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return quorvel::MaskCommand(stdout, stderr, workerCount()).run(args);
}

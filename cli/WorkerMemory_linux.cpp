#include "cli/WorkerMemory.h"

#include <malloc.h>
#include <pthread.h>

namespace quorvel {

void keepWorkerMemorySmall() {
    // The workers allocate only their buffers as they begin and, now and then, a larger
    // output block: one arena for all of them costs no time they would notice.
    ::mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (::pthread_getattr_default_np(&attributes) == 0) {
        if (::pthread_attr_setstacksize(&attributes, WorkerStackSize) == 0) {
            ::pthread_setattr_default_np(&attributes);
        }
        ::pthread_attr_destroy(&attributes);
    }
}

} // namespace quorvel

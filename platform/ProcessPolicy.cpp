#include "platform/ProcessPolicy.h"

#include <algorithm>
#include <clocale>
#include <thread>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace kestrim::platform {

void useDotDecimals() { std::setlocale(LC_NUMERIC, "C"); }

void keepImageBuffers() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

// The processors this process may run on, not all the machine has: a process held to two of them
// (taskset, a container's share) that started a worker per processor would only make its workers
// take turns, each holding a picture meanwhile.
unsigned hardwareWorkers() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

} // namespace kestrim::platform

/*
 * Thin wrappers around C and system library calls that set or query properties of the whole
 * process.
 */
#include "platform/ProcessPolicy.h"

#include <algorithm>
#include <clocale>
#include <thread>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kestrim::platform {

void useDotDecimals() { std::setlocale(LC_NUMERIC, "C"); }

void keepImageBuffers() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

// hardware_concurrency() may return 0 when the count is unknown.
unsigned hardwareWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

} // namespace kestrim::platform

#include "platform/ProcessPolicy.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kestrim::platform {
namespace {

#if defined(__linux__)
// A process held to fewer processors than the machine has (taskset, a container's share) starts
// no more workers than it may run at once. The affinity asked for is the calling thread's.
TEST(HardwareWorkers, FollowTheProcessorsTheProcessMayRunOn) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(hardwareWorkers(), static_cast<unsigned>(CPU_COUNT(&allowed)));
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned workers = hardwareWorkers();
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(workers, 1u);
}
#endif

} // namespace
} // namespace kestrim::platform

/*
 * Drives the animation strip tick by tick, without a timer, and compares the frames on view with
 * those the tick count calls for. The fixture keeps the settings file in a temporary directory,
 * where the tests write the switch between batches of ticks. The strip carries its count from one
 * batch to the next.
 */
#include "ui/main/PipeAnimation.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

class Pipe : public ::testing::Test {
  protected:
    // The paths are shared by the whole process, so the destructor resets them; a later test would
    // otherwise look for its settings in a directory that is gone.
    Pipe() { platform::appPaths().settingsPath = dir.path("Kestrim.ini"); }
    ~Pipe() override { platform::appPaths() = platform::AppPaths{}; }

    // The frames on view, by number.
    std::vector<int> onView() const {
        std::vector<int> shown;
        for (int f = 0; f < PipeAnimation::frameCount; ++f)
            if (pipe.frames[static_cast<std::size_t>(f)].visible)
                shown.push_back(f);
        return shown;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            pipe.timerTick();
    }

    TempDir dir;
    PipeAnimation pipe;
};

TEST_F(Pipe, EachFrameStaysFiveTicksAndAPassEndsOnFrameZeroAfter45) {
    platform::writeSetting("Animations", "Main", "on");
    for (int pass = 0; pass < 2; ++pass) {
        for (int tick = 1; tick <= 45; ++tick) {
            pipe.timerTick();
            // Tick 4 gives 0, tick 5 gives 1, tick 44 gives 8, and tick 45 gives 9 % 9 = 0.
            const int frame = (tick / 5) % 9;
            EXPECT_EQ(onView(), std::vector<int>{frame}) << "pass " << pass << " tick " << tick;
        }
        EXPECT_EQ(pipe.animationTick, 0);
    }
}

TEST_F(Pipe, OnIsReadAtEveryTickInAnyCapitalisation) {
    for (const char* value : {"ON", "On", "on"}) {
        // With the count carried over, the second value would end at tick 10 on frame 2.
        pipe = PipeAnimation{};
        platform::writeSetting("Animations", "Main", value);
        ticks(5);
        EXPECT_EQ(onView(), std::vector<int>{1}) << value;
    }
    for (const char* value : {"off", "", "yes"}) {
        pipe = PipeAnimation{};
        platform::writeSetting("Animations", "Main", value);
        ticks(5);
        EXPECT_EQ(onView(), std::vector<int>{0}) << '"' << value << '"';
        EXPECT_EQ(pipe.animationTick, 0);
    }
}

TEST_F(Pipe, OffFreezesFrameFourAndOnContinuesWithFrameFiveAfterTheRemainingTicks) {
    platform::writeSetting("Animations", "Main", "on");
    ticks(22); // frame 4 since tick 20
    platform::writeSetting("Animations", "Main", "off");
    ticks(40);
    EXPECT_EQ(onView(), std::vector<int>{4});
    EXPECT_EQ(pipe.animationTick, 22);
    platform::writeSetting("Animations", "Main", "on");
    // Held at 22, the count reaches 24 here, and 24 / 5 is still 4; the next tick makes it 25,
    // which is frame 5.
    ticks(2);
    EXPECT_EQ(onView(), std::vector<int>{4});
    ticks(1);
    EXPECT_EQ(onView(), std::vector<int>{5});
}

TEST_F(Pipe, AMissingSettingsFileStopsTheStrip) {
    ticks(10);
    EXPECT_EQ(onView(), std::vector<int>{0});
}

} // namespace
} // namespace kestrim::test

/*
 * Checks the splash by calling its timer tick by hand, so no real time has to pass. One test
 * compares the spark frames and the sounds after each tick with a table; the other runs up to the
 * hand-over and one tick past it, with and without the animation. The fixture counts in
 * mainWindowShown how often the splash calls for the main window.
 */
#include "platform/AppPaths.h"
#include "ui/splash/SplashModel.h"

#include "tests/support/ScriptedDesktop.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrim::test {
namespace {

// What a tick does to spark frames 1 to 3 (1 show, 0 hide, -1 leave) and whether it crackles.
struct SparkStep {
    int frame[3];
    bool sound;
};

// Ticks without an entry must change nothing. At 12, for example, {0, 1, -1} hides frame 1, shows
// frame 2, leaves frame 3 alone and plays the sound.
const std::map<int, SparkStep> sparkSteps{
    {8, {{1, -1, -1}, false}}, {12, {{0, 1, -1}, true}},   {16, {{-1, 0, 1}, false}},
    {20, {{1, -1, 0}, false}}, {24, {{0, 1, -1}, true}},   {28, {{-1, 0, 1}, false}},
    {32, {{1, -1, 0}, false}}, {36, {{0, 1, -1}, false}},  {44, {{-1, 0, 1}, false}},
    {48, {{1, -1, 0}, false}}, {52, {{0, -1, -1}, false}},
};

class Splash : public ::testing::Test {
  protected:
    Splash() { platform::appPaths().appDir = "C:\\kestrim\\"; }
    // The paths are shared by the whole process, so they are put back to their defaults for the
    // tests that follow.
    ~Splash() override { platform::appPaths() = platform::AppPaths{}; }

    SplashModel make(bool animate) {
        return SplashModel(desktop, animate, [this] { ++mainWindowShown; });
    }

    ScriptedDesktop desktop;
    int mainWindowShown = 0;
};

TEST_F(Splash, SparksFlashTickByTickAndCrackleOnTheFirstTwoFlashes) {
    SplashModel splash = make(true);
    splash.open();
    EXPECT_EQ(splash.lblVersion.caption, "Kestrim V1.0");
    // Carried from tick to tick, because -1 keeps a frame as an earlier step left it.
    bool expected[3] = {false, false, false};
    std::size_t sounds = 0;
    for (int tick = 1; tick < SplashModel::handOverTick; ++tick) {
        splash.timerTick();
        if (const auto step = sparkSteps.find(tick); step != sparkSteps.end()) {
            for (int f = 0; f < 3; ++f)
                if (step->second.frame[f] >= 0)
                    expected[f] = step->second.frame[f] == 1;
            sounds += step->second.sound ? 1 : 0;
        }
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(splash.sparks()[static_cast<std::size_t>(f)]->visible, expected[f])
                << "frame " << f + 1 << " after tick " << tick;
        // The running total is 0 up to tick 11, 1 from tick 12 and 2 from tick 24.
        EXPECT_EQ(desktop.soundsPlayed.size(), sounds) << "after tick " << tick;
        EXPECT_EQ(mainWindowShown, 0);
    }
    ASSERT_EQ(desktop.soundsPlayed.size(), 2u);
    EXPECT_NE(desktop.soundsPlayed[0].find("zzzt2.wav"), std::string::npos);
    EXPECT_EQ(desktop.soundsPlayed[0], desktop.soundsPlayed[1]);
}

TEST_F(Splash, HandsOverOnceAtTick55WithOrWithoutTheAnimation) {
    for (bool animate : {true, false}) {
        mainWindowShown = 0;
        desktop.soundsPlayed.clear();
        SplashModel splash = make(animate);
        // Stops one tick short, so that the next call is the one that hands over.
        for (int tick = 1; tick < SplashModel::handOverTick; ++tick)
            splash.timerTick();
        EXPECT_FALSE(splash.closed());
        EXPECT_TRUE(splash.timer.enabled);
        splash.timerTick();
        EXPECT_EQ(mainWindowShown, 1);
        EXPECT_TRUE(splash.closed());
        EXPECT_FALSE(splash.timer.enabled);
        splash.timerTick(); // a tick already queued when the timer stopped
        EXPECT_EQ(mainWindowShown, 1);
        EXPECT_EQ(splash.splashTick, SplashModel::handOverTick);
        if (!animate) {
            EXPECT_TRUE(desktop.soundsPlayed.empty());
            for (const Picture* spark : splash.sparks())
                EXPECT_FALSE(spark->visible);
        }
    }
}

} // namespace
} // namespace kestrim::test

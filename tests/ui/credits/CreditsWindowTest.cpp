/*
 * Plays the credits window's animation by calling its timer steps directly, with no real waiting.
 * The fixture gives the model scripted random draws, a simple text measure and a desktop that
 * records sounds, so colours, positions and sound files can be foretold. timerTick recolours,
 * resizes and moves the name and swaps the head; exitClick starts the closing scene, exitTick
 * advances it until closed() holds, and open() sets the window up again.
 */
#include "platform/AppPaths.h"
#include "platform/HostPath.h"
#include "ui/credits/CreditsWindowModel.h"

#include "tests/support/ScriptedDesktop.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace kestrim::test {
namespace {

// Uniform numbers given in advance, for the draws a, b, c, d of each tick in turn.
struct ScriptedUniform {
    // The queue is shared by all copies of this functor, so draws pushed through the fixture's
    // member reach a copy as well. The pointer also lets the const call operator pop values.
    std::shared_ptr<std::deque<double>> values = std::make_shared<std::deque<double>>();
    double operator()() const {
        // An empty queue gives 0.0, because front() on an empty deque is undefined.
        const double v = values->empty() ? 0.0 : values->front();
        if (!values->empty())
            values->pop_front();
        return v;
    }
    // The draws that give a, b, c and d (a in 1 to 15, b 1 to 12, c and d 1 to 10).
    void tick(int a, int b, int c, int d) const {
        // Aims at the middle of the wanted slice, away from rounding at its edges. For a = 12 the
        // draw is 11.5 / 15, about 0.767; multiplied by 15, rounded down and raised by 1, it gives
        // 12 again.
        for (auto [value, n] : {std::pair{a, 15}, {b, 12}, {c, 10}, {d, 10}})
            values->push_back((value - 0.5) / n);
    }
};

class Credits : public ::testing::Test {
  protected:
    Credits() {
        platform::appPaths().appDir = "C:\\kestrim\\";
        credits.setRandom(random);
        // Makes a text five times as wide and twice as high as its point size, so size 19 is 95 by
        // 38.
        credits.setMeasure([](const std::string&, int points) { return std::pair{points * 5, points * 2}; });
    }
    // The paths are global to the process; without the reset the next test would inherit this
    // directory.
    ~Credits() override { platform::appPaths() = platform::AppPaths{}; }

    // Declared before credits, which is built with it, so that the desktop exists first and is
    // destroyed last.
    ScriptedDesktop desktop;
    ScriptedUniform random;
    CreditsWindowModel credits{desktop};
};

TEST(Palette, SixteenColoursInTheirOrder) {
    const Rgb expected[16] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                              {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                              {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                              {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(paletteColour(n), expected[n]) << n;
}

TEST_F(Credits, OpensWithTheHandJustBeyondTheStageAndTheNameInItsFirstColour) {
    EXPECT_EQ(credits.caption, "Stuff");
    EXPECT_EQ(credits.picHand.left, credits.picBox.width);
    EXPECT_FALSE(credits.picHead[1].visible);
    EXPECT_FALSE(credits.picYoink.visible);
    EXPECT_TRUE(credits.Timer2.enabled);
    EXPECT_EQ(credits.Timer2.intervalMs, 500);
    EXPECT_EQ(credits.nameLabel.colour, (Rgb{128, 128, 255}));
}

TEST_F(Credits, NameTakesColourASizeBPlus16AndDriftsByCAndD) {
    // Colour 12 of the palette is red, the size is 3 + 16 = 19, and the name moves 7 right and 2
    // down from the corner.
    random.tick(12, 3, 7, 2);
    credits.timerTick();
    EXPECT_EQ(credits.nameLabel.colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(credits.nameLabel.points, 19);
    EXPECT_EQ(credits.nameLabel.width, 95);
    EXPECT_EQ(credits.nameLabel.left, 7);
    EXPECT_EQ(credits.nameLabel.top, 2);
}

TEST_F(Credits, NameWrapsToTheLeftOrTopEdgeWhenItWouldPassTheBox) {
    // Size 17: 85 by 34 in the 201 by 125 name box; right edge limit 116, bottom limit 91.
    struct Case {
        int left, top, c, d, wantLeft, wantTop;
    } cases[] = {
        {106, 0, 10, 1, 116, 1}, // exactly at the limit stays
        {107, 0, 10, 1, 0, 1},   // one past wraps: 117 - 201 is negative, so 0
        {0, 81, 1, 10, 1, 91},   {0, 82, 1, 10, 1, 0}, {110, 90, 10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        credits.nameLabel.left = c.left;
        credits.nameLabel.top = c.top;
        // Draws a and b stay at 1, which keeps the size at 17 and so the limits at 201 - 85 = 116
        // and 125 - 34 = 91 for every case.
        random.tick(1, 1, c.c, c.d);
        credits.timerTick();
        EXPECT_EQ(credits.nameLabel.left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(credits.nameLabel.top, c.wantTop) << c.left << "," << c.top;
    }
}

TEST_F(Credits, WithASeededGeneratorTheNameStaysInTheBoxAndTheHeadChangesWithItsSound) {
    // The fixed seed makes each run of the test draw the same numbers.
    std::mt19937 generator(1234);
    credits.setRandom([&] { return std::uniform_real_distribution<double>(0.0, 1.0)(generator); });
    std::size_t changes = 0;
    for (int tick = 0; tick < 2000; ++tick) {
        credits.timerTick();
        const NameLabel& label = credits.nameLabel;
        ASSERT_GE(label.left, 0);
        ASSERT_GE(label.top, 0);
        ASSERT_LE(label.left, std::max(0, credits.nameBox.width - label.width));
        ASSERT_LE(label.top, std::max(0, credits.nameBox.height - label.height));
        ASSERT_GE(label.points, 17);
        ASSERT_LE(label.points, 28);
        ASSERT_NE(label.colour, paletteColour(0)) << "a starts at 1";
        // Colours 9 to 15 have a channel at 255; the two greys, at 192 and 128, do not count as
        // bright.
        const bool bright = label.colour.red == 255 || label.colour.green == 255 || label.colour.blue == 255;
        ASSERT_EQ(credits.picHead[1].visible, bright);
        // Each bright tick adds a sound, even when the head was already changed by the tick
        // before.
        changes += bright ? 1 : 0;
        ASSERT_EQ(desktop.soundsPlayed.size(), changes);
    }
    // 2000 * 7 / 15 is about 933, so both bounds leave ample room for chance.
    EXPECT_GT(changes, 800u); // a is 9 or more in 7 draws of 15
    EXPECT_LT(changes, 1100u);
    EXPECT_EQ(desktop.soundsPlayed.front(), platform::toHostPath("C:\\kestrim\\boing.wav"));
}

TEST_F(Credits, TheChangedHeadGoesBackAtTheNextQuietTick) {
    // 9 is the lowest colour that changes the head and 8 the highest that does not, so the two
    // ticks test the border from both sides.
    random.tick(9, 1, 1, 1);
    credits.timerTick();
    EXPECT_TRUE(credits.picHead[1].visible);
    random.tick(8, 1, 1, 1);
    credits.timerTick();
    EXPECT_FALSE(credits.picHead[1].visible);
    EXPECT_EQ(desktop.soundsPlayed.size(), 1u);
}

TEST_F(Credits, ExitSceneDragsTheHeadOutThenCloses) {
    // A bright colour leaves the changed head showing when the scene starts, so that its hiding
    // can be checked later.
    random.tick(15, 1, 1, 1);
    credits.timerTick();
    credits.exitClick();
    EXPECT_FALSE(credits.nameBox.visible);
    EXPECT_FALSE(credits.Timer2.enabled);
    EXPECT_FALSE(credits.btnexit.enabled);
    const int headRight = credits.picHead[0].right();
    const int handStart = credits.picHand.left;
    // The loop ends with the hand's left edge touching the head's right edge; only the tick after
    // that makes the grab.
    for (int step = 1; step <= handStart - headRight; ++step) {
        credits.exitTick();
        ASSERT_EQ(credits.picHand.left, handStart - step) << "one pixel a tick";
    }
    EXPECT_FALSE(credits.picYoink.visible);
    credits.exitTick();
    EXPECT_TRUE(credits.picYoink.visible);
    EXPECT_FALSE(credits.nameLabel.visible);
    EXPECT_FALSE(credits.picHead[1].visible);
    EXPECT_EQ(desktop.soundsPlayed.back(), platform::toHostPath("C:\\kestrim\\yoink.wav"));
    for (int i = 0; i < CreditsWindowModel::exitPause; ++i)
        credits.exitTick();
    EXPECT_FALSE(credits.picYoink.visible);
    int ticks = 0;
    // The bound of 1000 ticks turns a scene that never closes into a failed check, not an endless
    // loop.
    while (!credits.closed() && ticks++ < 1000) {
        const int gap = credits.picHand.left - credits.picHead[0].left;
        credits.exitTick();
        ASSERT_EQ(credits.picHand.left - credits.picHead[0].left, gap) << "hand and head move together";
    }
    EXPECT_TRUE(credits.closed());
    EXPECT_GT(credits.picHead[0].left, credits.picBox.width);
    EXPECT_FALSE(credits.exitTimer.enabled);

    // Opening again has to undo what the scene hid, moved or disabled, since the same model is
    // used for the next showing.
    credits.open();
    EXPECT_FALSE(credits.closed());
    EXPECT_TRUE(credits.nameBox.visible);
    EXPECT_TRUE(credits.nameLabel.visible);
    EXPECT_EQ(credits.picHead[0].left, 0);
    EXPECT_EQ(credits.picHand.left, credits.picBox.width);
    EXPECT_TRUE(credits.btnexit.enabled);
}

} // namespace
} // namespace kestrim::test

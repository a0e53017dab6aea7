/*
 * Pins the two conversions between a quality percentage and the engine's factor, which runs the
 * other way: a low factor means high quality.
 */
#include "imaging/ImagingEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrim::imaging {
namespace {

TEST(QualityFactor, MapsPercentagesToEngineFactors) {
    struct Case {
        double quality;
        int factor;
    };
    // The pairs fit 2 + 2.55 * (100 - quality) with the fraction dropped: 70 gives 78.5, so 78.
    for (const Case c : {Case{80, 53}, Case{70, 78}, Case{60, 104}, Case{50, 129}, Case{40, 155},
                         Case{100, 2}, Case{0, 257}, Case{37.5, 161}, Case{25, 193}})
        EXPECT_EQ(engineQualityFactor(c.quality), c.factor) << c.quality;
}

TEST(QualityFactor, PercentagesBeyondTheEndsMapAsTheEnds) {
    for (const double q : {101.0, 1e22, 1e300, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(engineQualityFactor(q), 2) << q;
    // NaN counts as the lowest quality.
    for (const double q : {-1.0, -1e22, -std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(engineQualityFactor(q), 257) << q;
}

TEST(QualityFactor, MapsFactorsBackToLibjpegQualities) {
    struct Case {
        int factor;
        int quality;
    };
    // The way back stops at 1 and 100, so factor 257 gives 1, not 0.
    for (const Case c : {Case{53, 80}, Case{78, 70}, Case{104, 60}, Case{129, 50}, Case{155, 40},
                         Case{193, 25}, Case{2, 100}, Case{0, 100}, Case{257, 1}, Case{255, 1}})
        EXPECT_EQ(jpegQualityForFactor(c.factor), c.quality) << c.factor;
}

// Starts at 1 because 0 doesn't survive: it becomes 257, which comes back as 1.
TEST(QualityFactor, EveryWholePercentageSurvivesTheRoundTrip) {
    for (int q = 1; q <= 100; ++q)
        EXPECT_EQ(jpegQualityForFactor(engineQualityFactor(q)), q);
}

} // namespace
} // namespace kestrim::imaging

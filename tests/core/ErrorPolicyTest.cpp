/*
 * Checks what becomes of a thrown StepFailure: continueOnFailure turns it into false, testOrTrue
 * into true, and debugMode lets it reach the caller.
 */
#include "core/ErrorPolicy.h"

#include <gtest/gtest.h>

namespace kestrim {
namespace {

TEST(ErrorPolicy, FailingStepIsSkippedAndItsValueKept) {
    int value = 1;
    EXPECT_FALSE(continueOnFailure([&] {
        throw StepFailure("no file");
        value = 2;
    }));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(continueOnFailure([&] { value = 3; }));
    EXPECT_EQ(value, 3);
}

TEST(ErrorPolicy, FailingTestTakesTheBranchOfATestThatHolds) {
    EXPECT_TRUE(testOrTrue([]() -> bool { throw StepFailure("cannot tell"); }));
    EXPECT_FALSE(testOrTrue([] { return false; }));
}

TEST(ErrorPolicy, DebugModeLetsFailuresThrough) {
    // The flag outlives this test, so it is cleared again below for the others.
    debugMode = true;
    EXPECT_THROW(continueOnFailure([] { throw StepFailure("x"); }), StepFailure);
    debugMode = false;
}

} // namespace
} // namespace kestrim

#include "run/RunGuards.h"

#include "platform/DiskFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

GifOptions animatedGif() {
    GifOptions options;
    options.frames.resize(2);
    return options;
}

// A run asks about each picture several times; a file that changed between the questions, or that
// came into being, gets the answer of what it holds now.
TEST(PassOverChecks, AnswerForWhatTheFileHoldsNow) {
    TempDir dir;
    const platform::DiskFiles files;
    PassOverChecks checks(files);
    const std::string gif = writeGif(dir.path("a.gif"), GifOptions{});
    EXPECT_EQ(checks.reasonFor(gif), std::nullopt);
    EXPECT_EQ(checks.reasonFor(gif), std::nullopt);
    writeGif(gif, transparentGif());
    EXPECT_EQ(checks.reasonFor(gif), PassOverReason::Transparent);
    writeGif(gif, animatedGif());
    EXPECT_EQ(checks.reasonFor(gif), PassOverReason::Animated);
    EXPECT_EQ(checks.reasonFor(gif), PassOverReason::Animated);

    const std::string later = dir.path("later.gif");
    EXPECT_EQ(checks.reasonFor(later), std::nullopt);
    writeGif(later, transparentGif());
    EXPECT_EQ(checks.reasonFor(later), PassOverReason::Transparent);

    const std::string converted = writeJpeg(dir.path("photoKS.jpg"), JpegOptions{});
    EXPECT_EQ(checks.reasonFor(converted), std::nullopt);
    writeJpeg(dir.path("photo.jpg"), JpegOptions{}); // now it is an earlier run's file of photo.jpg
    EXPECT_EQ(checks.reasonFor(converted), PassOverReason::EarlierRun);
}

} // namespace
} // namespace kestrim::test

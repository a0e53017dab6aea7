// A photo's WebP and AVIF candidates: the lowest quality that keeps the SSIM asked for, checked
// by the format's own decoder, and nothing where no candidate can serve.
#include "ImagingTestSupport.h"
#include "imaging/AvifCodec.h"
#include "imaging/GifCodec.h"
#include "imaging/JpegCodec.h"
#include "imaging/ModernFormats.h"
#include "imaging/WebpCodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kestrim::test {
namespace {

using imaging::DecodedImage;
using imaging::LossyFormat;

// Expects three bytes a pixel with no padding between rows, width * height * 3 in all; nothing
// here checks it.
DecodedImage pictureOf(int width, int height, const std::vector<std::uint8_t>& rgb) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(rgb.begin(), rgb.end());
    return image;
}

DecodedImage photo() {
    DecodedImage image = pictureOf(256, 192, smoothPicture(256, 192));
    image.iccProfile.assign(300, 7); // the libraries carry a profile without reading it
    return image;
}

// Returns the decoder's status, 0 on success, so callers assert on it before they look at the
// image.
int decode(LossyFormat format, std::string_view bytes, DecodedImage& image) {
    return format == LossyFormat::Webp ? imaging::decodeWebp(bytes, image)
                                       : imaging::decodeAvif(bytes, image);
}

// The quality one step below on the format's scale.
int qualityBelow(LossyFormat format, int quality) {
    // AVIF steps go through the quantizer, where a higher number is coarser. There are fewer
    // quantizers than qualities, so quality - 1 could land on the same one and encode the same
    // file.
    return format == LossyFormat::Webp
               ? quality - 1
               : imaging::qualityOfAvifQuantizer(imaging::avifQuantizerOf(quality) + 1);
}

int encode(LossyFormat format, const DecodedImage& image, int quality, std::string& out) {
    return format == LossyFormat::Webp ? imaging::encodeLossyWebp(image, quality, out)
                                       : imaging::encodeAvif(image, quality, out);
}

// Carries only the format, so each test below runs once for WebP and once for AVIF.
class LossyCandidate : public ::testing::TestWithParam<LossyFormat> {};

TEST_P(LossyCandidate, KeepsTheSsimAtTheLowestQualityAndUndercutsAHighQualityJpeg) {
    const DecodedImage original = photo();
    imaging::JpegBytes jpeg;
    ASSERT_EQ(imaging::encodeJpeg(original, 90, jpeg), 0);
    // The JPEG of the same picture sets the size to beat, so the candidate has to meet a floor on
    // likeness and a ceiling on bytes at once.
    const imaging::CandidateGoal goal{.minSsim = 0.97, .smallerThan = jpeg.view().size()};
    const auto candidate = imaging::findLossyCandidate(original, GetParam(), goal);
    ASSERT_TRUE(candidate);
    EXPECT_LT(candidate->bytes.size(), jpeg.view().size());
    DecodedImage decoded;
    ASSERT_EQ(decode(GetParam(), candidate->bytes, decoded), 0);
    EXPECT_EQ(decoded.iccProfile, original.iccProfile);
    // Decoding the bytes again must give exactly the SSIM reported, which ties the figure to the
    // file handed back and not to some other step of the search.
    EXPECT_DOUBLE_EQ(imaging::lumaSsim(original, decoded), candidate->ssim);
    EXPECT_GE(candidate->ssim, goal.minSsim);
    // At quality 0 there would be no step below to try, and the check that follows would mean
    // nothing.
    ASSERT_GT(candidate->quality, 0) << "the goal needs some quality";
    std::string lower;
    // The other half of "lowest": the candidate meets the goal, and its neighbour one step down
    // must miss it.
    ASSERT_EQ(encode(GetParam(), original, qualityBelow(GetParam(), candidate->quality), lower), 0);
    ASSERT_EQ(decode(GetParam(), lower, decoded), 0);
    EXPECT_LT(imaging::lumaSsim(original, decoded), goal.minSsim) << "one step lower misses the goal";
}

TEST_P(LossyCandidate, NothingWhereNoCandidateCanServe) {
    // Faint pencil lines: their GIF is far smaller than any lossy file that keeps them.
    const std::string gif = makeGif(lineArtGif(160, 120));
    DecodedImage lineArt;
    ASSERT_EQ(imaging::decodeGif(gif, lineArt), 0);
    // Without a size limit a candidate exists, so the refusal in the first case below can only
    // come from the limit.
    ASSERT_TRUE(imaging::findLossyCandidate(lineArt, GetParam()))
        << "a candidate keeps the lines, but a large one";
    struct Case {
        const char* what;
        DecodedImage picture;
        imaging::CandidateGoal goal;
    };
    // The three cases fail for different reasons: the size, the likeness, and a picture with no
    // pixels to encode.
    const Case cases[] = {
        {"line art against its GIF", lineArt, {.smallerThan = gif.size()}},
        {"an SSIM only the original has", photo(), {.minSsim = 1.0}},
        {"no picture", DecodedImage{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(imaging::findLossyCandidate(c.picture, GetParam(), c.goal)) << c.what;
}

TEST_P(LossyCandidate, TwoThreadsAtOnceFindWhatOneFindsAlone) {
    // Different sizes and contents, so that state shared between two searches would show up as
    // changed bytes.
    const DecodedImage first = pictureOf(96, 64, testPicture(96, 64, 1));
    const DecodedImage second = pictureOf(80, 72, testPicture(80, 72, 2));
    const auto alone = [&](const DecodedImage& image) {
        const auto candidate = imaging::findLossyCandidate(image, GetParam());
        return candidate ? candidate->bytes : std::string();
    };
    const std::string expectFirst = alone(first), expectSecond = alone(second);
    // An empty string stands for "nothing found"; without this check two failed searches would
    // compare as equal.
    ASSERT_FALSE(expectFirst.empty() || expectSecond.empty());
    std::string gotFirst, gotSecond;
    std::thread other([&] { gotSecond = alone(second); });
    gotFirst = alone(first);
    // gotSecond is written on the other thread and may be read only after the join.
    other.join();
    EXPECT_EQ(gotFirst, expectFirst);
    EXPECT_EQ(gotSecond, expectSecond);
}

// The search with `helpers` threads making steps ahead beside it, as long as it runs.
std::optional<imaging::LossyCandidate> helpedSearch(const DecodedImage& image, LossyFormat format,
                                                    const imaging::CandidateGoal& goal, int helpers) {
    // Counts the search's calls to its wake-up callback; atomic, so that it holds whichever thread
    // makes the call.
    std::atomic<int> woken = 0;
    imaging::LossySearch search(image, format, goal, [&] { ++woken; });
    std::atomic<bool> over = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i)
        threads.emplace_back([&] {
            // Helpers poll instead of sleeping until woken: they take a step when one is wanted,
            // yield otherwise, and leave once the flag is set.
            while (!over)
                if (search.helpWanted())
                    search.help();
                else
                    std::this_thread::yield();
        });
    auto found = search.run();
    // Set only after run has returned, so help stays available throughout. The joins must follow
    // before this function returns, because the threads hold references to the search and the
    // flag.
    over = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(search.helpWanted());
    // The callback must have fired at least once, even for a picture that cannot be encoded.
    EXPECT_GT(woken.load(), 0);
    return found;
}

// Helpers making steps ahead on other threads, however many, change nothing of what the search
// finds, for a goal it meets, one it cannot, and one whose candidate is not small enough, nor for
// a picture that no step can encode.
TEST_P(LossyCandidate, HelpersMakingStepsAheadChangeNothingFound) {
    const DecodedImage image = photo();
    // One pixel more than WebP allows on a side, so for that format each encoding attempt fails.
    const int wideSide = imaging::webpMaxSide + 1;
    const DecodedImage wide = pictureOf(wideSide, 1, testPicture(wideSide, 1, 3));
    const std::uint64_t bytes = imaging::findLossyCandidate(image, GetParam())->bytes.size();
    // In turn: the default goal, an SSIM above the possible maximum of 1, half the size of the
    // default winner, and a stricter but ordinary likeness.
    const imaging::CandidateGoal goals[] = {{}, {.minSsim = 1.5}, {.smallerThan = bytes / 2}, {.minSsim = 0.99}};
    for (const imaging::CandidateGoal& goal : goals)
        for (const DecodedImage* picture : {&image, &wide})
            for (const int helpers : {1, 3}) {
                SCOPED_TRACE(std::to_string(goal.minSsim) + " " + std::to_string(picture->width) + " " +
                             std::to_string(helpers));
                const auto alone = imaging::findLossyCandidate(*picture, GetParam(), goal);
                const auto helped = helpedSearch(*picture, GetParam(), goal, helpers);
                // Asserted first, because the comparisons below dereference both results.
                ASSERT_EQ(helped.has_value(), alone.has_value());
                if (alone) {
                    EXPECT_EQ(helped->bytes, alone->bytes);
                    EXPECT_EQ(helped->quality, alone->quality);
                    // Exact equality of doubles is meant: the same bytes measured the same way
                    // give the same number, whichever thread did it.
                    EXPECT_EQ(helped->ssim, alone->ssim);
                }
            }
}

INSTANTIATE_TEST_SUITE_P(Formats, LossyCandidate, ::testing::Values(LossyFormat::Webp, LossyFormat::Avif),
                         [](const auto& testInfo) {
                             // Names the instances by format, so a failure reads as /Webp or /Avif
                             // instead of an index.
                             return testInfo.param == LossyFormat::Webp ? "Webp" : "Avif";
                         });

} // namespace
} // namespace kestrim::test

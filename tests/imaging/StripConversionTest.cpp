/*
 * Checks that converting a JPEG in strips gives the same status and the same bytes as decoding it
 * whole and encoding the result. The first test compares transcodeJpeg with decodeJpeg followed by
 * encodeJpeg. The second runs two engines side by side through the same loads and saves, one of
 * them with strip conversion and, in some rounds, a prefetcher. Both go through the files of
 * sampleFiles, broken ones included.
 */
#include "platform/DiskFiles.h"
#include "ImagingTestSupport.h"
#include "imaging/ConversionPrefetcher.h"
#include "imaging/JpegCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrim::test {
namespace {

platform::DiskFiles disk;

using imaging::ImagingEngine;

// The files a conversion meets: every colour model, progressive, an ICC profile, a turned
// picture, a cut-off file and one that is no picture.
std::vector<std::pair<std::string, std::string>> sampleFiles() {
    std::string profile(3000, 'p');
    // Kept in a variable because the cut progressive sample is the first half of these same bytes.
    std::string whole = makeJpeg({.width = 200, .height = 150, .progressive = true});
    return {
        {"baseline", makeJpeg({.width = 203, .height = 97, .quality = 95})},
        {"progressive", whole},
        {"grey", makeJpeg({.width = 64, .height = 40, .colour = JpegColour::Grey})},
        {"cmyk", makeJpeg({.width = 70, .height = 33, .colour = JpegColour::Cmyk})},
        {"ycck", makeJpeg({.width = 70, .height = 33, .colour = JpegColour::Ycck})},
        {"icc", makeJpeg({.width = 90, .height = 60, .iccProfile = profile})},
        {"turned", makeJpeg({.width = 90, .height = 60, .exifOrientation = 6})},
        {"cut", makeJpeg({.width = 200, .height = 150}).substr(0, 900)},
        {"cutProgressive", whole.substr(0, whole.size() / 2)},
        {"text", std::string(2000, 'x')},
    };
}

TEST(TranscodeJpeg, GivesTheStatusAndBytesOfADecodeAndEncode) {
    for (const auto& [name, bytes] : sampleFiles()) {
        imaging::DecodedImage image;
        const int decoded = imaging::decodeJpeg(bytes, image);
        imaging::JpegBytes whole;
        // Only a picture that decoded is encoded: for a failed decode the first condition already
        // holds and encodeJpeg is not called.
        ASSERT_TRUE(decoded != 0 || imaging::encodeJpeg(image, 80, whole) == 0) << name;
        imaging::JpegBytes streamed;
        bool encoded = false;
        // The status returned is that of the decode, and the flag tells separately whether bytes
        // were produced.
        EXPECT_EQ(imaging::transcodeJpeg(bytes, 80, streamed, encoded), decoded) << name;
        EXPECT_EQ(encoded, decoded == 0) << name;
        if (decoded == 0 && encoded) {
            EXPECT_EQ(streamed.view(), whole.view()) << name;
        }
        imaging::JpegBytes none;
        // Without a quality the call only decodes. It is handed the flag left by the call before,
        // often true, and must set it back to false itself.
        EXPECT_EQ(imaging::transcodeJpeg(bytes, std::nullopt, none, encoded), decoded) << name << ", decode only";
        EXPECT_FALSE(encoded);
    }
}

// A load and two saves, as a run makes them, by an engine that converts every picture in strips,
// with and without a prefetcher, against one that converts none so.
TEST(StripConversion, EngineGivesWhatAWholeDecodeGives) {
    TempDir dir;
    const int factors[] = {imaging::engineQualityFactor(40), imaging::engineQualityFactor(80)};
    for (unsigned workers : {0u, 1u, 2u}) {
        for (const auto& [name, bytes] : sampleFiles()) {
            const std::string path = dir.write(name + ".jpg", bytes);
            ImagingEngine whole(disk), strips(disk);
            // A threshold of 0 bytes sends even these small samples through strips; the other
            // engine keeps its default.
            strips.setStripConversionBytes(0);
            std::optional<imaging::ConversionPrefetcher> prefetcher;
            if (workers > 0) {
                // The requests name the same file twice, in the order in which the loop below asks
                // for the factors. The count passed on is one less than the loop's, so 1 means a
                // prefetcher given 0 workers; the check above keeps 0 - 1 from wrapping.
                prefetcher.emplace(disk, std::vector<imaging::PrefetchRequest>{{path, factors[0]}, {path, factors[1]}},
                                   workers - 1, imaging::runLookaheadBytes, 0);
                strips.UsePrefetcher(&*prefetcher);
            }
            for (int factor : factors) {
                SCOPED_TRACE(testing::Message() << name << " at " << factor << ", " << workers << " workers");
                ASSERT_EQ(strips.LoadFile(path), whole.LoadFile(path));
                // The save is tried even after a failed load, so that the two engines must also
                // agree on its status. The files are compared only if it succeeded.
                const int saved = whole.SaveFile(dir.path("whole.jpg"), imaging::formatJpeg, 24, factor, false);
                ASSERT_EQ(strips.SaveFile(dir.path("strips.jpg"), imaging::formatJpeg, 24, factor, false), saved);
                if (saved == 0) {
                    EXPECT_EQ(dir.read("strips.jpg"), dir.read("whole.jpg"));
                }
            }
            // The prefetcher is declared after the engine and so destroyed before it; detaching it
            // here keeps the engine from holding a dangling pointer.
            strips.UsePrefetcher(nullptr);
        }
    }
}

} // namespace
} // namespace kestrim::test

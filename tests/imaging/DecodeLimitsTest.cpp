// What a decode may cost is bounded from the header: memory by bytes, progressive work by scans
// times picture size. Pictures over the limits are refused as too large, before the cost is paid.
#include "platform/DiskFiles.h"
#include "ImagingTestSupport.h"
#include "imaging/ImageDecode.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace kestrim::test {
namespace {

platform::DiskFiles disk;

using imaging::DecodeLimits;
using imaging::DecodedImage;

void put16le(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Where the image descriptor of a GIF87a file from makeGif starts: after the header, the screen
// descriptor and the global colour table.
std::size_t descriptorOf(const GifOptions& options) {
    return 13 + 3 * static_cast<std::size_t>(options.globalColours);
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int decode(std::string_view bytes, const DecodeLimits& limits = {}) {
    DecodedImage image;
    return imaging::decodeImageBytes(bytes, image, limits);
}

TEST(DecodeLimits, ATinyGifClaimingAHugeScreenIsRefusedUnallocated) {
    GifOptions tiny{.gif89 = false, .width = 10000, .height = 10000, .globalColours = 2};
    tiny.frames[0] = GifFrameOptions{.width = 4, .height = 4};
    const std::string gif = makeGif(tiny);
    ASSERT_LT(gif.size(), 1024u);
    const long before = peakRssKb();
    EXPECT_EQ(decode(gif), imaging::errorTooLarge);
    TempDir dir;
    imaging::ImagingEngine engine(disk);
    EXPECT_EQ(engine.LoadFile(dir.write("huge.gif", gif)), imaging::errorTooLarge);
    EXPECT_LT(peakRssKb() - before, 32 * 1024);
    ASSERT_EQ(engine.QueryFile(dir.path("huge.gif")), 0) << "its facts are still read";
    EXPECT_EQ(engine.FileWidth(), 10000);
}

TEST(DecodeLimits, AGifScreenIsMadeOnlyOnceItsDataIsReal) {
    // Screens within the budget (4000 x 4000, 48 MB) over data that cannot fill the frame: the
    // frame claims the whole screen, or is small and cut short.
    GifOptions base{.gif89 = false, .width = 16, .height = 16, .globalColours = 2};
    const std::string whole = makeGif(base);
    std::string claimsScreen = whole;
    put16le(claimsScreen, 6, 4000), put16le(claimsScreen, 8, 4000);
    put16le(claimsScreen, descriptorOf(base) + 5, 4000), put16le(claimsScreen, descriptorOf(base) + 7, 4000);
    std::string cutShort = whole.substr(0, whole.size() - 6);
    put16le(cutShort, 6, 4000), put16le(cutShort, 8, 4000);
    const long before = peakRssKb();
    EXPECT_EQ(decode(claimsScreen), imaging::errorCorruptImage);
    EXPECT_EQ(decode(cutShort), imaging::errorCorruptImage);
    EXPECT_LT(peakRssKb() - before, 16 * 1024);

    // The same small frame with all its data is a real picture on a white screen.
    std::string real = whole;
    put16le(real, 6, 400), put16le(real, 8, 300);
    DecodedImage image;
    ASSERT_EQ(imaging::decodeImageBytes(real, image), 0);
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(pixelOf(image, 399, 299), (Rgb{255, 255, 255}));
}

TEST(DecodeLimits, MemoryCountsPixelsIndicesAndCoefficientBuffers) {
    const std::string baseline = makeJpeg({.width = 64, .height = 48});
    const std::string progressive = makeJpeg({.width = 64, .height = 48, .progressive = true});
    const std::string gif = makeGif({.width = 64, .height = 48});
    const std::uint64_t pixels = 64 * 48 * 3;
    struct Case {
        const std::string* file;
        std::uint64_t maxBytes;
        int status;
    } cases[] = {
        {&baseline, pixels, 0},
        {&baseline, pixels - 1, imaging::errorTooLarge},
        {&progressive, pixels, imaging::errorTooLarge}, // its coefficients are held whole
        {&progressive, pixels * 2, 0},
        {&gif, pixels, imaging::errorTooLarge}, // and a GIF frame's indices
        {&gif, pixels + 64 * 48, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(*c.file, {.maxPictureBytes = c.maxBytes}), c.status)
            << (c.file == &gif ? "gif " : c.file == &baseline ? "baseline " : "progressive ") << c.maxBytes;
        if (c.status == 0) {
            EXPECT_LE(imaging::decodeMemoryOf(*c.file), c.maxBytes);
        }
    }
}

TEST(DecodeLimits, ProgressiveScansAreBoundedByTheirCostNotTheirCount) {
    // The same ten scans are allowed over a small picture and refused over a larger one.
    const DecodeLimits limits{.maxScanBlocks = 800};
    const std::string small = makeJpeg({.width = 64, .height = 48, .progressive = true});  // 72 blocks
    const std::string large = makeJpeg({.width = 128, .height = 96, .progressive = true}); // 288 blocks
    EXPECT_EQ(decode(small, limits), 0);
    EXPECT_EQ(decode(large, limits), imaging::errorTooLarge);
    EXPECT_EQ(decode(large), 0);
    EXPECT_EQ(decode(makeJpeg({.width = 128, .height = 96}), limits), 0) << "sequential files make one pass";
}

} // namespace
} // namespace kestrim::test

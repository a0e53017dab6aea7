/*
 * Checks the options of a save (progressive scans, a new size, a guard on visible likeness)
 * together with the resampling and luma SSIM they rest on. The engine tests set or load a held
 * picture, save it with SaveFile and read the written file back; the others call resamplePicture,
 * lumaSsim, viewedLuma and encodeForSave directly. A guarded save succeeds only if the JPEG stays
 * close enough to the picture at its output size, so the SSIM tests also fix the scale at which
 * two pictures are compared.
 */
#include "platform/DiskFiles.h"
#include "ImagingTestSupport.h"
#include "imaging/JpegCodec.h"
#include "imaging/Resample.h"
#include "imaging/SaveEncoding.h"
#include "imaging/Ssim.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kestrim::test {
namespace {

platform::DiskFiles disk;

using imaging::DecodedImage;
using imaging::ImagingEngine;
using imaging::SaveOptions;

// This is the factor SaveFile takes, not a JPEG quality: a file saved with 53 reads back as
// quality 80, which the progressive test checks.
constexpr int factor80 = 53;

// PixelBuffer is a different type from the vector the picture makers return, so the bytes are
// copied over by iterators.
imaging::PixelBuffer pixels(const std::vector<std::uint8_t>& rgb) { return {rgb.begin(), rgb.end()}; }

DecodedImage picture(int width, int height, unsigned seed = 1) {
    return DecodedImage{width, height, pixels(testPicture(width, height, seed)), {}};
}

// A plain byte search is enough for the compressed scans, because JPEG follows a data byte of FF
// with a stuffed 00, so FF C0 and FF C2 cannot arise inside them.
bool holdsMarker(const std::string& bytes, unsigned char marker) {
    return bytes.find(std::string{'\xFF', static_cast<char>(marker)}) != std::string::npos;
}

TEST(SaveOptions, ProgressiveWritesProgressiveScansAndPlainDoesNot) {
    TempDir dir;
    ImagingEngine engine(disk);
    engine.SetImageHandle(std::make_shared<DecodedImage>(picture(160, 120)));
    ASSERT_EQ(engine.SaveFile(dir.path("p.jpg"), imaging::formatJpeg, 24, factor80, false, {.progressive = true}), 0);
    ASSERT_EQ(engine.SaveFile(dir.path("b.jpg"), imaging::formatJpeg, 24, factor80, false), 0);
    const std::string progressive = dir.read("p.jpg"), baseline = dir.read("b.jpg");
    EXPECT_TRUE(holdsMarker(progressive, 0xC2)); // SOF2
    EXPECT_FALSE(holdsMarker(progressive, 0xC0));
    EXPECT_TRUE(holdsMarker(baseline, 0xC0)); // SOF0
    EXPECT_FALSE(holdsMarker(baseline, 0xC2));
    EXPECT_TRUE(readJpegFacts(dir.hostPath("p.jpg")).progressive);
    EXPECT_EQ(readJpegFacts(dir.hostPath("p.jpg")).estimatedQuality, 80);
}

TEST(SaveOptions, ASizeResamplesTheHeldPictureAndKeepsItsLook) {
    TempDir dir;
    ImagingEngine engine(disk);
    const auto held = std::make_shared<DecodedImage>(picture(400, 300));
    engine.SetImageHandle(held);
    ASSERT_EQ(engine.SaveFile(dir.path("s.jpg"), imaging::formatJpeg, 24, factor80, false, {.width = 100, .height = 75}),
              0);
    // Both sizes are 4:3, a reduction by four. Pixel (10, 8) therefore comes from about (40, 32),
    // inside the red 200 x 150 quarter, and (80, 60) from about (320, 240), in the opposite one.
    const RgbPicture small = decodeJpegPlain(dir.hostPath("s.jpg"));
    ASSERT_EQ(small.width, 100);
    ASSERT_EQ(small.height, 75);
    EXPECT_TRUE(looksRed(pixelAt(small.rgb, 100, 10, 8))); // the red top-left quarter stays there
    EXPECT_FALSE(looksRed(pixelAt(small.rgb, 100, 80, 60)));
    EXPECT_EQ(engine.ImageHandle(), held); // the held picture itself is not changed
}

TEST(Resample, FlatColourStaysAndBadSizesAreRefused) {
    DecodedImage flat{30, 20, imaging::PixelBuffer(30 * 20 * 3, 0), {1, 2, 3}};
    for (std::size_t i = 0; i < flat.rgb.size(); i += 3)
        flat.rgb[i] = 200, flat.rgb[i + 1] = 100, flat.rgb[i + 2] = 50;
    DecodedImage out;
    // Averaging equal pixels must give the same colour again; the tolerance of 1 leaves room for
    // rounding only. The ICC profile has to travel with the pixels, or the colours would be read
    // differently after a resize.
    ASSERT_EQ(imaging::resamplePicture(flat, 7, 5, out), 0);
    EXPECT_EQ(out.iccProfile, flat.iccProfile);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_TRUE(near(pixelOf(out, x, y), {200, 100, 50}, 1)) << x << "," << y;
    // A zero side is a bad argument even with a good picture, while an empty picture with a valid
    // size is reported as no image.
    EXPECT_EQ(imaging::resamplePicture(flat, 0, 5, out), imaging::errorBadArgument);
    EXPECT_EQ(imaging::resamplePicture(DecodedImage{}, 7, 5, out), imaging::errorNoImage);
}

TEST(LumaSsim, OneForEqualPicturesLowerForLostStructureZeroForOtherSizes) {
    const DecodedImage a = picture(64, 48);
    EXPECT_DOUBLE_EQ(imaging::lumaSsim(a, a), 1.0);
    const DecodedImage flat{64, 48, imaging::PixelBuffer(64 * 48 * 3, 128), {}};
    EXPECT_LT(imaging::lumaSsim(a, flat), 0.7); // none of the structure kept
    EXPECT_EQ(imaging::lumaSsim(a, picture(48, 64)), 0.0);
    // A picture of only 15 pixels must still get a real score, not the 0.0 that stands for
    // pictures that cannot be compared.
    const DecodedImage tiny = picture(5, 3);
    EXPECT_DOUBLE_EQ(imaging::lumaSsim(tiny, tiny), 1.0);
    DecodedImage shifted = a; // the same structure a little brighter: still nearly the same
    // The sum is an int and is capped before the cast; without the cap 254 + 3 would wrap to 1 and
    // turn a bright pixel black, which is lost structure and not a small shift.
    for (auto& v : shifted.rgb)
        v = static_cast<std::uint8_t>(std::min(255, v + 3));
    EXPECT_GT(imaging::lumaSsim(a, shifted), 0.98);
}

TEST(LumaSsim, ALargePictureIsJudgedAtTheScaleTheEyeTakesItIn) {
    // The expected scales agree with the shorter side divided by 256 and rounded, but at least 1:
    // 480 / 256 = 1.9 gives 2, and 1200 / 256 = 4.7 gives 5. The 3000 x 100 strip shows that the
    // longer side does not decide.
    EXPECT_EQ(imaging::viewingScale(320, 240), 1);
    EXPECT_EQ(imaging::viewingScale(640, 480), 2);
    EXPECT_EQ(imaging::viewingScale(1600, 1200), 5);
    EXPECT_EQ(imaging::viewingScale(3000, 100), 1);
    // The same grain added to a smooth picture: lost in a large one, plain in a small one.
    const auto grained = [](int width, int height) {
        DecodedImage picture{width, height, pixels(smoothPicture(width, height)), {}};
        DecodedImage grain = picture;
        unsigned seed = 1;
        for (std::size_t i = 0; i < grain.rgb.size(); i += 3) {
            // A fixed seed and unsigned wrap-around make the same grain in every run. The top
            // eight bits modulo 17, less 8, give a step from -8 to 8.
            seed = seed * 1664525u + 1013904223u;
            const int n = static_cast<int>((seed >> 24) % 17) - 8;
            // All three channels of a pixel move by the same step, so the grain is in brightness,
            // which is what a luma comparison can see.
            for (std::size_t c = 0; c < 3; ++c)
                grain.rgb[i + c] = static_cast<std::uint8_t>(std::clamp(grain.rgb[i + c] + n, 0, 255));
        }
        return imaging::lumaSsim(picture, grain);
    };
    // Averaging blocks of the large picture cancels most of the grain, since its steps go both up
    // and down. The small one has too few pixels to be averaged that way, so the same grain keeps
    // it under the threshold.
    EXPECT_GT(grained(1280, 960), imaging::visiblyEqualSsim);
    EXPECT_LT(grained(256, 192), imaging::visiblyEqualSsim);
}

// The plane made once for a picture compared many times holds exactly the means of blocks of the
// full luma plane, each block's pixels added row by row: the SSIM the candidate searches compare
// with does not move by a bit whichever way it is reached.
TEST(LumaSsim, TheViewedLumaIsTheFullPlanesMeansOfBlocks) {
    for (const auto& [width, height] : {std::pair{5, 3}, {320, 240}, {641, 483}, {1283, 770}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const DecodedImage a{width, height, pixels(smoothPicture(width, height)), {}};
        const int scale = imaging::viewingScale(width, height);
        std::vector<float> luma;
        for (std::size_t i = 0; i < a.rgb.size(); i += 3)
            luma.push_back(0.299f * a.rgb[i] + 0.587f * a.rgb[i + 1] + 0.114f * a.rgb[i + 2]);
        // Integer division drops the pixels that do not fill a block: at a scale of 2, 641 x 483
        // gives a plane of 320 x 241, and the last column and row count for nothing.
        const int w = width / scale, h = height / scale;
        std::vector<float> means(static_cast<std::size_t>(w * h), 0.0f);
        // Each pixel is multiplied by its share before it is added. Summing first and dividing
        // afterwards could round differently, and the planes are compared for exact equality
        // below.
        const float share = 1.0f / static_cast<float>(scale * scale);
        for (int y = 0; y < h * scale; ++y)
            for (int x = 0; x < w * scale; ++x)
                means[static_cast<std::size_t>((y / scale) * w + x / scale)] +=
                    luma[static_cast<std::size_t>(y * width + x)] * share;
        const imaging::ViewedLuma viewed = imaging::viewedLuma(a);
        EXPECT_EQ(viewed.planeWidth, w);
        EXPECT_EQ(viewed.planeHeight, h);
        EXPECT_EQ(viewed.values, means);
        const DecodedImage b = picture(width, height, 3);
        EXPECT_EQ(imaging::lumaSsim(viewed, imaging::viewedLuma(b)), imaging::lumaSsim(a, b));
    }
    // Planes of pictures of other sizes, or of none, compare as the pictures do.
    EXPECT_EQ(imaging::lumaSsim(imaging::viewedLuma(picture(64, 48)), imaging::viewedLuma(picture(48, 64))), 0.0);
    // Two empty pictures score 0.0 although they are equal, so a missing picture can never pass a
    // minimum SSIM.
    EXPECT_EQ(imaging::lumaSsim(imaging::viewedLuma(DecodedImage{}), imaging::viewedLuma(DecodedImage{})), 0.0);
    // The buffer holds 10 bytes where 64 x 48 pixels need 9216. The plane must come out empty
    // rather than be read past the buffer's end.
    const DecodedImage short_{64, 48, imaging::PixelBuffer(10, 0), {}};
    EXPECT_TRUE(imaging::viewedLuma(short_).values.empty());
}

TEST(SaveOptions, TheGuardRefusesALineDrawingAndLetsAPhotoThrough) {
    TempDir dir;
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(writeGif(dir.path("lines.gif"), lineArtGif(160, 120))), 0);
    const SaveOptions guarded{.minLumaSsim = imaging::visiblyEqualSsim};
    EXPECT_EQ(engine.SaveFile(dir.path("lines.jpg"), imaging::formatJpeg, 24, factor80, false, guarded),
              imaging::errorNotVisiblyEqual);
    // A refused save must leave no file behind. The unguarded save of the same picture then
    // succeeds, which shows that the guard alone caused the refusal.
    EXPECT_FALSE(dir.exists("lines.jpg"));
    EXPECT_EQ(engine.SaveFile(dir.path("lines.jpg"), imaging::formatJpeg, 24, factor80, false), 0);

    ASSERT_EQ(engine.LoadFile(writeJpeg(dir.path("photo.jpg"),
                                        {.width = 160, .height = 120, .quality = 95, .rgb = smoothPicture(160, 120)})),
              0);
    EXPECT_EQ(engine.SaveFile(dir.path("photoKS.jpg"), imaging::formatJpeg, 24, factor80, false, guarded), 0);
    EXPECT_TRUE(dir.exists("photoKS.jpg"));
}

TEST(SaveOptions, TheGuardComparesWithThePictureAtItsNewSize) {
    imaging::JpegBytes out;
    const DecodedImage photo{320, 240, pixels(smoothPicture(320, 240)), {}};
    // The source is 320 x 240 and the output 160 x 120. Pictures of different sizes score 0.0, so
    // a guard that compared with the unresized source would refuse every save with a new size.
    EXPECT_EQ(imaging::encodeForSave(photo, 80, {.width = 160, .height = 120, .minLumaSsim = imaging::visiblyEqualSsim},
                                     out),
              0);
    EXPECT_GT(out.view().size(), 0u);
}

} // namespace
} // namespace kestrim::test

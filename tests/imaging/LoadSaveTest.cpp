/*
 * Drives the imaging engine from a picture file to the image it holds and on to a JPEG on disk.
 * Fixtures write GIFs and JPEGs into a temporary directory, LoadFile decodes them, and the tests
 * either look at pixels through ImageHandle or save and examine the result with separate JPEG
 * readers. An engine holds one image at a time, so a save needs an earlier load or SetImageHandle.
 * Calls return 0 on success and an error code otherwise.
 */
#include "platform/DiskFiles.h"
#include "ImagingTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

platform::DiskFiles disk;

using imaging::ImagingEngine;

// Saves with arguments the engine accepts, 24 bits and a single page, so that a test varies the
// quality alone. SaveFile takes the engine's own factor, not a quality, hence the conversion.
int saveAt(const ImagingEngine& engine, const std::string& path, int quality) {
    return engine.SaveFile(path, imaging::formatJpeg, 24, imaging::engineQualityFactor(quality), false);
}

TEST(LoadFile, GifFirstFrameInItsPaletteColoursWithTransparencyOnWhite) {
    TempDir dir;
    GifOptions options;
    // Nine rows bring in all four interlace passes, the first with rows 0 and 8. A row of 6 shifts
    // the 4-index pattern by two: row 0 starts with index 0, row 1 with 6 % 4 = 2. Rows left in
    // stored order would put row 8 in place of row 1 and show.
    options.width = 6, options.height = 9;
    options.globalColours = 4;
    options.globalPalette = {{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    GifFrameOptions& frame = options.frames[0];
    frame.control = frame.transparent = true;
    frame.transparentIndex = 2;
    for (int i = 0; i < 6 * 9; ++i)
        frame.indices.push_back(static_cast<std::uint8_t>(i % 4));
    GifFrameOptions second;
    // Index 1 is red throughout, so a decoder that went on to draw the second frame would paint
    // over the expected pattern.
    second.indices.assign(6 * 9, 1);
    options.frames.push_back(second);
    for (bool interlaced : {false, true}) {
        options.frames[0].interlaced = interlaced;
        ImagingEngine engine(disk);
        ASSERT_EQ(engine.LoadFile(writeGif(dir.path("a.gif"), options)), 0);
        const auto& image = *engine.ImageHandle();
        ASSERT_EQ(image.width, 6);
        ASSERT_EQ(image.height, 9);
        for (int i = 0; i < 6 * 9; ++i) {
            const Rgb want =
                i % 4 == 2 ? Rgb{255, 255, 255} : options.globalPalette[static_cast<std::size_t>(i % 4)];
            ASSERT_EQ(pixelOf(image, i % 6, i / 6), want) << i << (interlaced ? " interlaced" : "");
        }
    }
}

TEST(LoadFile, GifFrameSmallerThanTheScreenSitsOnWhiteInItsLocalColours) {
    TempDir dir;
    GifOptions options;
    options.width = 8, options.height = 8;
    GifFrameOptions& frame = options.frames[0];
    // The frame covers columns 2 to 5 and rows 3 to 4, hence the 8 indices. The checks below take
    // its first and last pixel, then one pixel just left of it and one just below.
    frame.left = 2, frame.top = 3, frame.width = 4, frame.height = 2;
    frame.localColours = 2;
    frame.localPalette = {{1, 2, 3}, {4, 5, 6}};
    frame.indices.assign(8, 1);
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(writeGif(dir.path("a.gif"), options)), 0);
    const auto& image = *engine.ImageHandle();
    EXPECT_EQ(pixelOf(image, 2, 3), (Rgb{4, 5, 6}));
    EXPECT_EQ(pixelOf(image, 5, 4), (Rgb{4, 5, 6}));
    EXPECT_EQ(pixelOf(image, 1, 3), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixelOf(image, 2, 5), (Rgb{255, 255, 255}));
}

TEST(LoadFile, JpegColourModelsDecodeToTheSamePicture) {
    TempDir dir;
    // Must have the size given to the JPEG options below, since the fixture encodes the same
    // picture and the comparison goes byte by byte.
    const auto source = testPicture(48, 40);
    struct Case {
        JpegColour colour;
        bool progressive;
    };
    for (const Case c : {Case{JpegColour::Rgb, false}, Case{JpegColour::Rgb, true},
                         Case{JpegColour::Cmyk, false}, Case{JpegColour::Ycck, true}}) {
        JpegOptions options;
        options.width = 48, options.height = 40, options.quality = 95, options.colour = c.colour,
        options.progressive = c.progressive;
        ImagingEngine engine(disk);
        ASSERT_EQ(engine.LoadFile(writeJpeg(dir.path("c.jpg"), options)), 0);
        const auto& image = *engine.ImageHandle();
        ASSERT_EQ(image.width, 48);
        // The picture's per-pixel noise is what chroma subsampling loses; wrong colour handling
        // (channels swapped, CMYK not inverted) gives differences of a hundred and more.
        EXPECT_LT(meanDifference(image.rgb, source), 12.0) << int(c.colour);
        EXPECT_TRUE(near(pixelOf(image, 2, 2), Rgb{255, 0, 0}, 12)) << int(c.colour);
    }
}

TEST(LoadFile, GreyJpegBecomesGreyRgb) {
    TempDir dir;
    JpegOptions options;
    options.colour = JpegColour::Grey, options.quality = 95;
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(writeJpeg(dir.path("g.jpg"), options)), 0);
    const auto& image = *engine.ImageHandle();
    const Rgb marker = pixelOf(image, 1, 1); // red's luma, 299/1000 of 255
    EXPECT_NEAR(marker.r, 76, 4);
    // Equality is exact, with no tolerance: one grey channel copied to three leaves nothing to
    // differ.
    for (int x = 0; x < image.width; x += 7) {
        const Rgb c = pixelOf(image, x, image.height - 1);
        EXPECT_TRUE(c.r == c.g && c.g == c.b);
    }
}

TEST(LoadFile, CmykWithoutAdobeMarkerIsReadAsPlainInk) {
    TempDir dir;
    JpegOptions options;
    options.colour = JpegColour::Cmyk;
    std::string bytes = makeJpeg(options);
    const auto app14 = bytes.find("\xFF\xEE");
    ASSERT_NE(app14, std::string::npos);
    // The two big-endian length bytes count themselves but not the marker, so the whole segment is
    // 2 + length bytes. A length of 00 0E, 14, means erasing 16.
    const std::size_t length = (std::uint8_t(bytes[app14 + 2]) << 8) | std::uint8_t(bytes[app14 + 3]);
    bytes.erase(app14, 2 + length);
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(dir.write("plain.jpg", bytes)), 0);
    // Photoshop's "no ink" values read as full ink: the red block comes out black.
    EXPECT_TRUE(near(pixelOf(*engine.ImageHandle(), 1, 1), Rgb{0, 0, 0}, 12));
}

TEST(LoadFile, FailingLoadKeepsTheHeldImage) {
    TempDir dir;
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(writeGif(dir.path("a.gif"), GifOptions{})), 0);
    const auto held = engine.ImageHandle();
    EXPECT_EQ(engine.LoadFile(dir.write("b.jpg", "plain text")), imaging::errorUnknownFormat);
    EXPECT_EQ(engine.LoadFile(dir.path("missing.gif")), imaging::errorFileNotFound);
    // Compares handles, not pixels: after both failures the engine must still hold the very same
    // image object.
    EXPECT_EQ(engine.ImageHandle(), held);
}

TEST(SaveFile, UprightsEveryExifOrientation) {
    TempDir dir;
    // Where the stored top-left red block ends up once the picture stands upright.
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    // Indexed by the EXIF value, which starts at 1, so slot 0 is filler. Orientation 6 needs a
    // quarter turn clockwise, which takes the top-left block to the top right.
    const Corner expected[] = {TopLeft, TopLeft,  TopRight,    BottomRight, BottomLeft,
                               TopLeft, TopRight, BottomRight, BottomLeft};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        JpegOptions options;
        options.width = 64, options.height = 48, options.exifOrientation = orientation;
        ImagingEngine engine(disk);
        ASSERT_EQ(engine.LoadFile(writeJpeg(dir.path("in.jpg"), options)), 0);
        ASSERT_EQ(saveAt(engine, dir.path("out.jpg"), 90), 0);
        const RgbPicture out = decodeJpegPlain(dir.path("out.jpg"));
        // Orientations 5 to 8 involve a quarter turn, so the sides change places: 64 x 48 is saved
        // as 48 x 64.
        const bool swapped = orientation >= 5;
        ASSERT_EQ(out.width, swapped ? 48 : 64) << orientation;
        ASSERT_EQ(out.height, swapped ? 64 : 48) << orientation;
        const int right = out.width - 3, bottom = out.height - 3;
        // The order must follow the Corner enum, because the loop compares the position in this
        // array with the expected corner. Samples sit two pixels in from the edges.
        const Rgb corners[] = {pixelAt(out.rgb, out.width, 2, 2), pixelAt(out.rgb, out.width, right, 2),
                               pixelAt(out.rgb, out.width, 2, bottom),
                               pixelAt(out.rgb, out.width, right, bottom)};
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(looksRed(corners[corner]), corner == expected[orientation])
                << orientation << " " << corner;
        // The pixels are already turned; an orientation tag carried along would make viewers turn
        // them again.
        EXPECT_FALSE(readJpegFacts(dir.path("out.jpg")).hasExif);
    }
}

TEST(SaveFile, WritesBaselineFourTwoZeroJpegAtTheFactorsQuality) {
    TempDir dir;
    JpegOptions options;
    // Orientation 1 puts an EXIF segment in the source without turning anything, so the count of
    // zero application markers below shows that it was dropped.
    options.width = 80, options.height = 60, options.quality = 98, options.exifOrientation = 1;
    const auto source = testPicture(80, 60);
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(writeJpeg(dir.path("in.jpg"), options)), 0);
    for (int quality : {80, 40, 25}) {
        const std::string out = dir.path(std::to_string(quality).insert(0, 1, 'q') + ".jpg");
        ASSERT_EQ(saveAt(engine, out, quality), 0);
        const JpegFacts facts = readJpegFacts(out);
        ASSERT_TRUE(facts.ok);
        // An exact table match shows that the quality survives the trip through the engine's
        // factor and back without drifting by a step.
        EXPECT_EQ(facts.lumaQuant, standardLumaQuant(quality)) << quality;
        EXPECT_EQ(facts.components, 3);
        // Luma sampled 2 x 2 against 1 x 1 for both chroma channels is 4:2:0, chroma at half
        // resolution each way.
        EXPECT_EQ(facts.hSampling, (std::array<int, 3>{2, 1, 1}));
        EXPECT_EQ(facts.vSampling, (std::array<int, 3>{2, 1, 1}));
        EXPECT_FALSE(facts.progressive);
        EXPECT_EQ(facts.appMarkers, 0) << "no metadata beyond JFIF";
        const RgbPicture decoded = decodeJpegPlain(out);
        ASSERT_EQ(decoded.width, 80);
        EXPECT_LT(meanDifference(decoded.rgb, source), quality >= 80 ? 12.0 : 16.0) << quality;
    }
    EXPECT_GT(dir.read("q80.jpg").size(), dir.read("q40.jpg").size());
}

// Grey grain at quality 100 encodes to more bytes than the encoder's first buffer holds, so the
// buffer grows on the way; the file must still hold the whole picture.
TEST(SaveFile, WritesAnEncodingLongerThanItsFirstBufferWhole) {
    TempDir dir;
    auto image = std::make_shared<imaging::DecodedImage>();
    image->width = 300, image->height = 200;
    image->rgb.resize(300 * 200 * 3);
    std::uint32_t state = 1;
    for (std::size_t i = 0; i < image->rgb.size(); i += 3) {
        // A linear congruential generator wrapping at 32 bits, so each run gets the same grain.
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        state = state * 1664525u + 1013904223u;
        image->rgb[i] = image->rgb[i + 1] = image->rgb[i + 2] = static_cast<std::uint8_t>(state >> 24);
    }
    ImagingEngine engine(disk);
    engine.SetImageHandle(image);
    ASSERT_EQ(saveAt(engine, dir.path("grain.jpg"), 100), 0);
    // 180,000 / 6 + 16,384 = 46,384 bytes stands for the first buffer. If the encoder starts with
    // a larger one, raise this too, or the test no longer reaches the growth.
    EXPECT_GT(dir.read("grain.jpg").size(), 300u * 200 * 3 / 6 + 16384);
    const RgbPicture decoded = decodeJpegPlain(dir.path("grain.jpg"));
    ASSERT_EQ(decoded.width, 300);
    ASSERT_EQ(decoded.height, 200);
    EXPECT_LT(meanDifference(decoded.rgb, image->rgb), 3.0);
}

TEST(SaveFile, CarriesTheIccProfileByteForByte) {
    TempDir dir;
    std::string profile(100'000, '\0'); // two APP2 chunks
    // The pattern repeats every 251 bytes, so a chunk lost or joined at a wrong offset does not
    // line up with the original unless the shift is a multiple of 251.
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<char>(i * 131 % 251);
    JpegOptions options;
    options.iccProfile = profile, options.colour = JpegColour::Cmyk;
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(writeJpeg(dir.path("in.jpg"), options)), 0);
    ASSERT_EQ(saveAt(engine, dir.path("out.jpg"), 80), 0);
    const JpegFacts facts = readJpegFacts(dir.path("out.jpg"));
    EXPECT_EQ(std::string(facts.iccProfile.begin(), facts.iccProfile.end()), profile);
}

TEST(SaveFile, GifBecomesJpegAndGreyStaysGrey) {
    TempDir dir;
    ImagingEngine engine(disk);
    ASSERT_EQ(engine.LoadFile(writeGif(dir.path("a.gif"), GifOptions{})), 0);
    ASSERT_EQ(saveAt(engine, dir.path("a.jpg"), 80), 0);
    EXPECT_EQ(readJpegFacts(dir.path("a.jpg")).width, 32);
    JpegOptions grey;
    grey.colour = JpegColour::Grey;
    ASSERT_EQ(engine.LoadFile(writeJpeg(dir.path("g.jpg"), grey)), 0);
    ASSERT_EQ(saveAt(engine, dir.path("g2.jpg"), 80), 0);
    const RgbPicture out = decodeJpegPlain(dir.path("g2.jpg"));
    const Rgb c = pixelAt(out.rgb, out.width, 40, 30);
    // Compares the pixel with its own red spread over all channels; the small tolerance allows for
    // rounding in the colour conversion.
    EXPECT_TRUE(near(c, Rgb{c.r, c.r, c.r}, 3));
}

TEST(SaveFile, RefusesWhatItCannotWrite) {
    TempDir dir;
    ImagingEngine engine(disk);
    const std::string target = dir.path("out.jpg");
    // Has to come before the first load, while the engine is still empty.
    EXPECT_EQ(saveAt(engine, target, 80), imaging::errorNoImage);
    ASSERT_EQ(engine.LoadFile(writeGif(dir.path("a.gif"), GifOptions{})), 0);
    struct Case {
        int format, bits, factor;
        bool multiPage;
    };
    // Each row spoils one argument and keeps the others: the format, the bit depth, a factor below
    // the range, one above it, and the multi-page flag.
    for (const Case c : {Case{2, 24, 53, false}, Case{10, 8, 53, false}, Case{10, 24, -1, false},
                         Case{10, 24, 258, false}, Case{10, 24, 53, true}})
        EXPECT_EQ(engine.SaveFile(target, c.format, c.bits, c.factor, c.multiPage),
                  imaging::errorBadArgument);
    // A refusal has to come before the target is opened, or an empty file would be left behind.
    EXPECT_FALSE(dir.exists("out.jpg"));
    EXPECT_EQ(saveAt(engine, dir.path("no/such/dir/out.jpg"), 80), imaging::errorWriteFailed);
}

TEST(ImageHandle, SharesTheImageBetweenEnginesAndEmpties) {
    TempDir dir;
    ImagingEngine original(disk), compressed(disk);
    ASSERT_EQ(original.LoadFile(writeGif(dir.path("a.gif"), GifOptions{})), 0);
    compressed.SetImageHandle(original.ImageHandle());
    // Loading must put a new image in place, not decode into the shared one: the other engine
    // still sees the GIF's width of 32.
    ASSERT_EQ(original.LoadFile(writeJpeg(dir.path("b.jpg"), JpegOptions{})), 0);
    EXPECT_EQ(compressed.ImageHandle()->width, 32) << "the earlier image stays with the other engine";
    EXPECT_EQ(saveAt(compressed, dir.path("c.jpg"), 80), 0);
    // A null handle empties the engine, so the next save fails as it does on a new one.
    compressed.SetImageHandle(nullptr);
    EXPECT_EQ(saveAt(compressed, dir.path("d.jpg"), 80), imaging::errorNoImage);
}

} // namespace
} // namespace kestrim::test

// The fixtures are only useful if other decoders read them as intended, so they are checked
// against giflib and libjpeg directly rather than against the engine under test.
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

#include "platform/HostPath.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <memory>

namespace kestrim::test {
namespace {

// Encodes pictures from option structs, reads them back and compares the result with what was
// asked for. GIFs go through slurp, which decodes the whole file with giflib and returns it in a
// unique_ptr; GifCloser closes it, which also frees the saved images and colour maps, so the
// pointer must outlive each use of them. JPEGs go through readJpegFacts and decodeJpegPlain. noise
// supplies repeatable pixel indices that compress badly and so work the GIF encoder hard.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

std::unique_ptr<GifFileType, GifCloser> slurp(const std::string& systemPath) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(
        DGifOpenFileName(platform::toHostPath(systemPath).c_str(), &error));
    // A file that opens but does not decode to the end also yields null, so callers have one check
    // for both failures.
    if (gif && DGifSlurp(gif.get()) != GIF_OK)
        gif.reset();
    return gif;
}

// The top byte of each state is reduced modulo colours, which must not be zero, so each index lies
// inside the palette: a byte of 200 with 16 colours gives 8.
std::vector<std::uint8_t> noise(std::size_t n, int colours) {
    std::vector<std::uint8_t> v(n);
    unsigned s = 99;
    for (auto& x : v)
        x = static_cast<std::uint8_t>((s = s * 1664525u + 1013904223u) >> 24) % colours;
    return v;
}

TEST(ImageFixtures, GifPixelsSurviveGiflibDecoding) {
    TempDir dir;
    // Sizes and palettes that make the encoder widen its codes, fill its table and clear it.
    struct Case {
        int w, h, colours;
        bool interlaced;
    };
    // A GIF code table holds at most 4096 entries, so the 30,000 noisy pixels of the 200 x 150
    // picture are enough to fill it several times.
    for (const Case c : {Case{1, 1, 2, false}, Case{7, 5, 4, true}, Case{33, 17, 16, false},
                         Case{200, 150, 256, false}, Case{64, 61, 256, true}}) {
        GifOptions options;
        options.width = c.w, options.height = c.h, options.globalColours = c.colours;
        // An interlaced file stores five rows in the order 0, 4, 2, 1, 3. The indices here are in
        // picture order, so an encoder that set the flag without reordering would fail the
        // comparison below.
        options.frames[0].interlaced = c.interlaced;
        options.frames[0].indices = noise(static_cast<std::size_t>(c.w * c.h), c.colours);
        auto gif = slurp(writeGif(dir.path("a.gif"), options));
        ASSERT_TRUE(gif) << c.w << "x" << c.h;
        ASSERT_EQ(gif->ImageCount, 1);
        // GIF colour tables hold a power of two entries. The palettes here have such sizes, so the
        // count read back equals the count asked for.
        ASSERT_EQ(gif->SColorMap->ColorCount, c.colours < 2 ? 2 : c.colours);
        const SavedImage& image = gif->SavedImages[0];
        ASSERT_EQ(image.ImageDesc.Interlace, c.interlaced);
        // DGifSlurp puts interlaced rows back in picture order.
        std::vector<std::uint8_t> got(image.RasterBits, image.RasterBits + c.w * c.h);
        EXPECT_EQ(got, options.frames[0].indices) << c.w << "x" << c.h;
    }
}

TEST(ImageFixtures, GifBlocksAppearAsAsked) {
    TempDir dir;
    GifOptions options;
    options.loopingExtension = options.comment = true;
    options.frames = {GifFrameOptions{}, GifFrameOptions{}, GifFrameOptions{}};
    options.frames[1].control = options.frames[1].transparent = true;
    options.frames[1].transparentIndex = 3;
    options.frames[2].localColours = 4;
    auto gif = slurp(writeGif(dir.path("anim.gif"), options));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->ImageCount, 3);
    GraphicsControlBlock gcb;
    // giflib searches the extensions saved with image 1, so GIF_OK also shows that the control
    // block was written ahead of that frame and not beside another.
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), 1, &gcb), GIF_OK);
    EXPECT_EQ(gcb.TransparentColor, 3);
    // A null map means the frame uses the screen's table, so this must hold before the count is
    // read.
    ASSERT_NE(gif->SavedImages[2].ImageDesc.ColorMap, nullptr);
    EXPECT_EQ(gif->SavedImages[2].ImageDesc.ColorMap->ColorCount, 4);
    GifOptions old;
    old.gif89 = false;
    EXPECT_EQ(makeGif(old).substr(0, 6), "GIF87a");
}

TEST(ImageFixtures, JpegFactsReadBack) {
    TempDir dir;
    // A marker's 16-bit length covers itself and the 14-byte ICC header, which leaves 65,519
    // profile bytes per APP2. 70,000 bytes therefore need at least two markers, and the reader has
    // to join them.
    const std::string icc(70000, 'p'); // longer than one APP2 marker holds
    JpegOptions options;
    options.width = 40, options.height = 30, options.quality = 75, options.exifOrientation = 6,
    options.iccProfile = icc;
    const JpegFacts facts = readJpegFacts(writeJpeg(dir.path("a.jpg"), options));
    ASSERT_TRUE(facts.ok);
    EXPECT_EQ(facts.width, 40);
    EXPECT_EQ(facts.height, 30);
    // A JPEG does not store its quality, so it has to be worked out from the quantisation tables.
    // At 75 libjpeg scales its standard tables by 200 - 2 x 75 = 50 percent, turning a base entry
    // of 16 into 8.
    EXPECT_EQ(facts.estimatedQuality, 75);
    EXPECT_EQ(facts.lumaQuant, standardLumaQuant(75));
    EXPECT_TRUE(facts.hasExif);
    EXPECT_EQ(std::string(facts.iccProfile.begin(), facts.iccProfile.end()), icc);

    for (JpegColour colour : {JpegColour::Grey, JpegColour::Cmyk, JpegColour::Ycck}) {
        JpegOptions coloured;
        coloured.colour = colour;
        const JpegFacts f = readJpegFacts(writeJpeg(dir.path("c.jpg"), coloured));
        EXPECT_EQ(f.components, colour == JpegColour::Grey ? 1 : 4);
        // Four components alone do not say whether the data is CMYK or YCCK. The Adobe marker
        // carries that, so both kinds need it.
        EXPECT_EQ(f.adobeMarker, colour != JpegColour::Grey);
    }
}

TEST(ImageFixtures, PictureHasRedMarkerInTopLeftOnly) {
    const auto rgb = testPicture(16, 12);
    EXPECT_EQ(pixelAt(rgb, 16, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixelAt(rgb, 16, 3, 2), (Rgb{255, 0, 0}));
    EXPECT_NE(pixelAt(rgb, 16, 15, 11), (Rgb{255, 0, 0}));
    // The temporary TempDir lives until the end of the full expression, so it outlasts both the
    // write and the decode.
    const auto decoded = decodeJpegPlain(writeJpeg(TempDir().path("x.jpg"), JpegOptions{}));
    EXPECT_EQ(decoded.width, 64);
}

} // namespace
} // namespace kestrim::test

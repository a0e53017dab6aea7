// A GIF's lossless WebP must show what browsers show of the GIF: every pixel and its
// transparency, every frame with its delay, and the loop count. Hostile GIFs are refused before
// the work they claim is done.
#include "ImagingTestSupport.h"
#include "imaging/ModernFormats.h"
#include "imaging/WebpCodec.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace kestrim::test {
namespace {

using imaging::WebpAnimation;

// Converts the GIF and decodes the result again. A function that returns a value cannot use
// ASSERT, so a failure is recorded and the animation is returned as it stands; callers therefore
// assert the frame count before they index a frame.
WebpAnimation webpOf(const std::string& gif) {
    std::string webp;
    EXPECT_EQ(imaging::losslessWebpOfGif(gif, webp), 0);
    WebpAnimation animation;
    EXPECT_EQ(imaging::decodeWebpAnimation(webp, animation), 0);
    return animation;
}

// The default value is transparent black. It is what slurp stores for a transparent pixel, and
// what the preview test searches for.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

Rgba rgbaAt(const imaging::RgbaImage& image, int x, int y) {
    // The cast comes before the multiplication, so the offset is worked out in size_t and cannot
    // overflow an int on a large canvas.
    const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The first image of a GIF as giflib's own whole-file reader gives it, transparent where its
// control says: a reading independent of the code under test.
struct SlurpedGif {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
};

// The read callback for giflib. UserData points to a string_view of the bytes still unread, and
// each call takes its share off the front. At the end it returns fewer bytes than asked for, which
// giflib takes as a failed read.
int readBytes(GifFileType* gif, GifByteType* into, int count) {
    auto& rest = *static_cast<std::string_view*>(gif->UserData);
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(count), rest.size());
    std::memcpy(into, rest.data(), n);
    rest.remove_prefix(n);
    return static_cast<int>(n);
}

SlurpedGif slurp(std::string_view bytes) {
    int error = 0;
    // The callback shortens this function's own copy of the view, so the caller's bytes stay
    // whole, and the copy lives until the file is closed.
    GifFileType* gif = DGifOpen(&bytes, readBytes, &error);
    EXPECT_TRUE(gif && DGifSlurp(gif) == GIF_OK);
    const SavedImage& image = gif->SavedImages[0];
    GraphicsControlBlock control{};
    // This value matches no colour index, so a GIF without a control block comes out opaque. The
    // zero left by the braces would instead mean that index 0 is transparent.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);
    SlurpedGif out{gif->SWidth, gif->SHeight, {}};
    // An image's own colour map takes precedence over the global one, as the GIF format has it.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    // The raster is walked by the size of the screen, so this reading holds only for a GIF whose
    // first image covers the whole screen.
    for (int i = 0; i < out.width * out.height; ++i) {
        const int index = image.RasterBits[i];
        const GifColorType c = map->Colors[index];
        out.pixels.push_back(index == control.TransparentColor ? Rgba{} : Rgba{c.Red, c.Green, c.Blue, 255});
    }
    DGifCloseFile(gif, &error);
    return out;
}

TEST(WebpOfGif, StillTransparentGifKeepsEveryPixelAndItsTransparency) {
    const std::string gif = makeGif(transparentGif());
    const SlurpedGif expected = slurp(gif);
    const WebpAnimation animation = webpOf(gif);
    ASSERT_EQ(animation.frames.size(), 1u);
    const imaging::RgbaImage& canvas = animation.frames[0].canvas;
    ASSERT_EQ(canvas.width, expected.width);
    ASSERT_EQ(canvas.height, expected.height);
    int transparent = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const Rgba want = expected.pixels[static_cast<std::size_t>(y * canvas.width + x)];
            const Rgba got = rgbaAt(canvas, x, y);
            transparent += want.a == 0;
            ASSERT_EQ(got.a, want.a) << x << "," << y;
            // Under full transparency the colour is not shown, and the encoder may change it.
            if (want.a != 0) {
                ASSERT_EQ(got, want) << x << "," << y;
            }
        }
    EXPECT_GT(transparent, 100) << "the fixture has transparent pixels to keep";
}

TEST(WebpOfGif, PreviewDrawsTransparencyOnWhite) {
    std::string webp;
    ASSERT_EQ(imaging::losslessWebpOfGif(makeGif(transparentGif()), webp), 0);
    const SlurpedGif expected = slurp(makeGif(transparentGif()));
    imaging::DecodedImage preview;
    ASSERT_EQ(imaging::decodeWebp(webp, preview), 0);
    // The offset of the first transparent pixel is split into x by remainder and y by division:
    // offset 70 in a picture 32 wide would be x 6, y 2. The test above counts over 100 such pixels
    // in this fixture, so the search finds one.
    const auto at =
        std::find(expected.pixels.begin(), expected.pixels.end(), Rgba{}) - expected.pixels.begin();
    EXPECT_EQ(pixelOf(preview, static_cast<int>(at) % preview.width, static_cast<int>(at) / preview.width),
              (Rgb{255, 255, 255}));
}

// Three full frames, each of its own pattern, so none merges into the one before it.
GifOptions threeFrames(const std::vector<int>& delays) {
    GifOptions options;
    options.width = 24;
    options.height = 16;
    // GifOptions starts out with a frame of its own, which would otherwise come before the ones
    // added here.
    options.frames.clear();
    for (std::size_t k = 0; k < delays.size(); ++k) {
        GifFrameOptions frame;
        frame.control = true;
        frame.delayCentiseconds = delays[k];
        // Frame k is made of runs of 3 + k pixels, so the patterns part early: pixel 3 has index 1
        // in the first frame but 0 in the second, and pixel 4 has 1 in the second but 0 in the
        // third.
        for (int i = 0; i < options.width * options.height; ++i)
            frame.indices.push_back(static_cast<std::uint8_t>((i / (3 + static_cast<int>(k))) % 16));
        options.frames.push_back(frame);
    }
    return options;
}

TEST(WebpOfGif, AnimationKeepsEveryFrameItsDelayAndTheLoopCount) {
    struct Case {
        bool loopingBlock;
        int repetitions;
        int webpLoops; // WebP counts the plays, GIF the repetitions after the first
    };
    // Without a looping block the GIF plays once. With one, 0 repetitions means endless, which
    // WebP also writes as 0, and 3 repetitions after the first play make 4 plays.
    for (const Case c : {Case{false, 0, 1}, Case{true, 0, 0}, Case{true, 3, 4}}) {
        GifOptions options = threeFrames({7, 50, 130});
        options.loopingExtension = c.loopingBlock;
        options.loopRepetitions = c.repetitions;
        const WebpAnimation animation = webpOf(makeGif(options));
        EXPECT_EQ(animation.loopCount, c.webpLoops) << c.repetitions;
        ASSERT_EQ(animation.frames.size(), 3u);
        // GIF delays are in hundredths of a second and WebP's in milliseconds, so 7 becomes 70.
        EXPECT_EQ(animation.frames[0].durationMs, 70);
        EXPECT_EQ(animation.frames[1].durationMs, 500);
        EXPECT_EQ(animation.frames[2].durationMs, 1300);
    }
}

TEST(WebpOfGif, EqualFramesMergeIntoOneOfTheirJoinedDelay) {
    GifOptions options = threeFrames({10, 20, 30});
    options.frames[1].indices = options.frames[0].indices;
    const WebpAnimation animation = webpOf(makeGif(options));
    ASSERT_EQ(animation.frames.size(), 2u);
    // The first two frames are now equal, so one frame stands for both with 100 + 200 = 300 ms.
    // The last keeps its own 30 hundredths, which is 300 ms as well.
    EXPECT_EQ(animation.frames[0].durationMs, 300);
    EXPECT_EQ(animation.frames[1].durationMs, 300);
}

// Frames drawn over part of the canvas, their disposals, and transparent pixels over what lies
// beneath, each checked where it shows.
TEST(WebpOfGif, FramesAreCompositedAsBrowsersPlayThem) {
    GifOptions options;
    options.width = 8;
    options.height = 6;
    options.globalColours = 4;
    options.globalPalette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Each frame is filled with one index, and index 0 is transparent in all of them, so the black
    // in the palette is never drawn. Disposal 1 keeps the frame, 2 clears its area and 3 brings
    // back what was there before it.
    const auto frame = [](int left, int top, int width, int height, int index, int disposal) {
        GifFrameOptions f;
        f.left = left, f.top = top, f.width = width, f.height = height;
        f.control = true;
        f.delayCentiseconds = 10;
        f.disposal = disposal;
        f.transparent = true;
        f.transparentIndex = 0;
        f.indices.assign(static_cast<std::size_t>(width * height), static_cast<std::uint8_t>(index));
        return f;
    };
    options.frames = {frame(0, 0, 8, 6, 1, 1),  // red everywhere, kept
                      frame(2, 2, 4, 3, 2, 2),  // a green block, then cleared
                      frame(0, 0, 2, 2, 3, 3),  // a blue corner, then undone
                      frame(7, 5, 1, 1, 2, 1)}; // a green dot
    options.frames[2].indices[3] = 0;           // a hole in the blue corner at (1, 1)
    const WebpAnimation animation = webpOf(makeGif(options));
    ASSERT_EQ(animation.frames.size(), 4u);
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const Rgba clear{0, 0, 0, 0};
    // The colour stored under zero alpha carries no meaning, so each fully transparent pixel is
    // mapped to one value before comparing.
    const auto at = [&](int k, int x, int y) {
        const Rgba p = rgbaAt(animation.frames[static_cast<std::size_t>(k)].canvas, x, y);
        return p.a == 0 ? clear : p;
    };
    // A disposal shows only once the next frame is drawn: the green block is still there in canvas
    // 1 and gone in canvas 2.
    EXPECT_EQ(at(0, 3, 3), red);
    EXPECT_EQ(at(1, 3, 3), green);
    EXPECT_EQ(at(1, 0, 0), red);
    EXPECT_EQ(at(2, 3, 3), clear) << "the green block is cleared to transparent";
    EXPECT_EQ(at(2, 0, 0), blue);
    EXPECT_EQ(at(2, 1, 1), red) << "the transparent pixel shows what lies beneath";
    EXPECT_EQ(at(3, 0, 0), red) << "the blue corner is undone";
    // Undoing the blue corner returns to the canvas as it was just before that frame, when the
    // green block had already been cleared, so this pixel stays transparent and does not turn red
    // again.
    EXPECT_EQ(at(3, 3, 3), clear);
    EXPECT_EQ(at(3, 7, 5), green);
}

// Overwrites the screen size in the header: two 16-bit numbers, low byte first, right after the
// six-byte signature. A width of 20000 is 0x4E20 and is stored as 20 4E. The frames are left as
// they were, so only the claimed size grows.
std::string setScreen(std::string gif, unsigned width, unsigned height) {
    gif[6] = static_cast<char>(width & 0xff), gif[7] = static_cast<char>(width >> 8);
    gif[8] = static_cast<char>(height & 0xff), gif[9] = static_cast<char>(height >> 8);
    return gif;
}

// One-pixel frames on a 4 x 4 screen cost next to nothing each, so a refusal of many of them comes
// from their number.
GifOptions tinyFrames(int count) {
    GifOptions options;
    options.width = options.height = 4;
    options.frames.assign(static_cast<std::size_t>(count),
                          GifFrameOptions{.width = 1, .height = 1, .indices = {1}});
    return options;
}

TEST(WebpOfGif, HostileGifsAreRefusedBeforeTheirWork) {
    const std::string plain = makeGif(GifOptions{});
    imaging::AnimationLimits tight;
    tight.maxFrames = 4;
    // Three full frames of 24 x 16 pass the limit of 4 frames but must fail this one. Their
    // canvases come to only 3 x 384 = 1152 pixels, so the work counted is more than one canvas for
    // each frame.
    tight.maxWorkPixels = 2000;
    struct Case {
        const char* what;
        std::string gif;
        imaging::AnimationLimits limits;
        int status;
    };
    // Empty braces stand for the default limits. The 20000 x 10 screen is small in area and fails
    // by its side alone, as a WebP side holds at most 16383 pixels.
    const Case cases[] = {
        {"no GIF", "GIF89a but not", {}, imaging::errorCorruptImage},
        {"frame data cut short", plain.substr(0, plain.size() - 20), {}, imaging::errorCorruptImage},
        {"a screen of 65535 x 65535", setScreen(plain, 65535, 65535), {}, imaging::errorTooLarge},
        {"a screen over what WebP holds", setScreen(plain, 20000, 10), {}, imaging::errorTooLarge},
        {"thousands of frames", makeGif(tinyFrames(3000)), {}, imaging::errorTooLarge},
        {"more frames than allowed", makeGif(tinyFrames(5)), tight, imaging::errorTooLarge},
        {"more work than allowed", makeGif(threeFrames({1, 1, 1})), tight, imaging::errorTooLarge},
    };
    for (const Case& c : cases) {
        std::string webp;
        EXPECT_EQ(imaging::losslessWebpOfGif(c.gif, webp, c.limits), c.status) << c.what;
    }
    // Exactly maxFrames frames must still pass, which fixes the limit as inclusive.
    std::string webp;
    EXPECT_EQ(imaging::losslessWebpOfGif(makeGif(tinyFrames(4)), webp, tight), 0) << "at the limits";
}

TEST(WebpOfGif, EveryCutOfAnAnimationConvertsOrIsRefused) {
    GifOptions options = threeFrames({5, 5, 5});
    options.loopingExtension = true;
    const std::string gif = makeGif(options);
    std::string webp;
    EXPECT_EQ(imaging::losslessWebpOfGif(gif.substr(0, gif.size() - 1), webp), 0)
        << "only the trailer is missing";
    // Starts with empty input and stops two bytes short of the whole, since the cut of one byte is
    // checked above.
    for (std::size_t n = 0; n + 1 < gif.size(); ++n) {
        const int status = imaging::losslessWebpOfGif(gif.substr(0, n), webp);
        // A cut may yield a shorter animation or be called corrupt, but no other status will do.
        // Whatever was written on success must decode again.
        ASSERT_TRUE(status == 0 || status == imaging::errorCorruptImage) << n;
        if (status == 0) {
            WebpAnimation animation;
            ASSERT_EQ(imaging::decodeWebpAnimation(webp, animation), 0) << n;
            EXPECT_LT(animation.frames.size(), 3u) << "a cut keeps the whole frames before it: " << n;
        }
    }
}

} // namespace
} // namespace kestrim::test

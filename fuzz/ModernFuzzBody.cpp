/*
 * Checks the WebP and AVIF codecs and the GIF to WebP conversion by comparing independent routes
 * to the same picture. Input that the first decode or conversion refuses passes at once; after
 * that, a disagreement or a failed re-encode is a fault. WebP and AVIF share checkPicture, which
 * takes the encoder and decoder as function pointers. The conversion check instead reads the GIF a
 * second time, frame by frame, and compares it with the decoded WebP.
 */
#include "fuzz/ModernFuzzBody.h"

#include "imaging/AvifCodec.h"
#include "imaging/GifFrameReader.h"
#include "imaging/ImageFormat.h"
#include "imaging/ModernFormats.h"
#include "imaging/RgbaImage.h"
#include "imaging/WebpCodec.h"

#include <span>

namespace kestrim::fuzz {
namespace {

// Small limits keep every input quick; what they refuse the tests refuse at the defaults too.
imaging::AnimationLimits fuzzLimits() {
    imaging::AnimationLimits limits;
    // That is 33,554,432 bytes, and the work limit below is 1,048,576 pixels. If each frame fills
    // a 100x100 canvas it costs 20,000 pixels, so the work runs out after 52 frames, before the
    // limit of 64.
    limits.picture.maxPictureBytes = 32ull << 20;
    limits.maxFrames = 64;
    limits.maxWorkPixels = 1ull << 20;
    return limits;
}

// Encoding is slow next to decoding; the round trip is only tried on small pictures.
constexpr long long roundTripPixels = 64 * 64;

using Encoder = int (*)(const imaging::DecodedImage&, int, std::string&);
using Decoder = int (*)(std::string_view, imaging::DecodedImage&, const imaging::DecodeLimits&);

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The checks go from cheap to dear, and the buffer size is confirmed before the encoder reads the
// pixels.
std::string checkPicture(const imaging::DecodedImage& image, Encoder encode, Decoder decode) {
    if (!imaging::decodableSize(image.width, image.height))
        return "decoded a picture over the size limit: " + sizeText(image.width, image.height);
    if (image.rgb.size() != imaging::rgbBytes(image.width, image.height))
        return "pixel buffer of " + std::to_string(image.rgb.size()) + " bytes for " +
               sizeText(image.width, image.height);
    if (static_cast<long long>(image.width) * image.height > roundTripPixels)
        return {};
    std::string encoded;
    if (int status = encode(image, 50, encoded))
        return "encoding a decoded picture failed with " + std::to_string(status);
    imaging::DecodedImage again;
    // The empty braces give the default limits, not the fuzzing ones, so a file we wrote ourselves
    // is not refused for the small budget.
    if (int status = decode(encoded, again, {}))
        return "our own file did not decode: " + std::to_string(status);
    if (again.width != image.width || again.height != image.height)
        return "our own file came back " + sizeText(again.width, again.height);
    return {};
}

// Equal where either shows: the same alpha, and the same colour where it is not fully transparent.
bool sameShown(const imaging::RgbaImage& a, std::span<const std::uint32_t> argb) {
    // The loop runs over argb and reads four bytes of the other picture for each pixel, so callers
    // must have compared the sizes first.
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = a.rgba.data() + i * 4;
        const std::uint32_t q = argb[i];
        // One side holds bytes in the order R, G, B, A, the other packs a pixel as 0xAARRGGBB:
        // 0x80FF0010 must meet the bytes 255, 0, 16, 128.
        if (p[3] != q >> 24 ||
            (p[3] != 0 && (p[0] != ((q >> 16) & 255) || p[1] != ((q >> 8) & 255) || p[2] != (q & 255))))
            return false;
    }
    return true;
}

} // namespace

std::string runWebpFuzzBody(std::string_view bytes) {
    const imaging::AnimationLimits limits = fuzzLimits();
    imaging::DecodedImage image;
    if (imaging::decodeWebp(bytes, image, limits.picture) != 0)
        return {};
    imaging::WebpAnimation animation;
    // A refusal here is no fault, since an animation has limits on frames and work that the single
    // picture above was not held to.
    if (imaging::decodeWebpAnimation(bytes, animation, limits) == 0) {
        if (animation.frames.empty())
            return "an animation of no frames";
        // The canvas may be transparent while the plain decoder gives RGB only, so it is laid on
        // white before comparing.
        const imaging::DecodedImage first = imaging::onWhite(animation.frames[0].canvas);
        if (first.width != image.width || first.height != image.height)
            return "the animation decoder's canvas is " + sizeText(first.width, first.height);
        if (first.rgb != image.rgb)
            return "the animation decoder's first picture differs";
    }
    return checkPicture(image, imaging::encodeLossyWebp, imaging::decodeWebp);
}

std::string runAvifFuzzBody(std::string_view bytes) {
    imaging::DecodedImage image;
    if (imaging::decodeAvif(bytes, image, fuzzLimits().picture) != 0)
        return {};
    return checkPicture(image, imaging::encodeAvif, imaging::decodeAvif);
}

std::string runGifWebpFuzzBody(std::string_view bytes) {
    const imaging::AnimationLimits limits = fuzzLimits();
    std::string webp;
    if (imaging::losslessWebpOfGif(bytes, webp, limits) != 0)
        return {};
    imaging::GifFrameReader gif(bytes, limits);
    imaging::WebpAnimation animation;
    if (int status = imaging::decodeWebpAnimation(webp, animation))
        return "our own WebP did not decode: " + std::to_string(status);
    // The next() call puts the GIF's first frame on the reader's canvas, so it must come before
    // the size and pixel checks. The WebP may hold fewer frames, as with repeated ones merged, but
    // never more or none.
    if (!gif.next() || animation.frames.empty() ||
        animation.frames.size() > static_cast<std::size_t>(gif.frameCount()))
        return std::to_string(animation.frames.size()) + " frames made of " +
               std::to_string(gif.frameCount());
    const imaging::RgbaImage& first = animation.frames[0].canvas;
    if (first.width != gif.width() || first.height != gif.height())
        return "canvas of " + sizeText(first.width, first.height) + " for " +
               sizeText(gif.width(), gif.height());
    // Must run before the delay loop, which moves the reader on to later frames.
    if (!sameShown(first, gif.canvas()))
        return "the first frame differs";
    // Starts with the first frame's delay, as next() has already passed it. Only totals are
    // compared: GIF frames of 100, 100 and 100 ms match WebP frames of 200 and 100 ms.
    long long gifMs = gif.delayMs(), webpMs = 0;
    while (gif.next())
        gifMs += gif.delayMs();
    for (const imaging::WebpFrame& frame : animation.frames)
        webpMs += frame.durationMs;
    // Frames that all look alike come out as a still picture, which has no delay.
    if (animation.frames.size() > 1 && gifMs != webpMs)
        return "the frames last " + std::to_string(webpMs) + " ms, the GIF's " + std::to_string(gifMs) +
               " ms";
    return {};
}

} // namespace kestrim::fuzz

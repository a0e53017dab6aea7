#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/AnimationLimits.h"
#include "imaging/ImagingEngine.h"
#include "imaging/RgbaImage.h"

// WebP through libwebp: lossy stills of photos, lossless animations of palette pictures, and the
// decoders that check and preview both. Statuses are the engine's error numbers; nothing here
// keeps state between calls, so two threads may encode and decode at once.
namespace kestrim::imaging {

// The largest side a WebP file can hold.
inline constexpr int webpMaxSide = 16383;

// The bytes start as a WebP file does (a RIFF container of WEBP).
bool looksLikeWebp(std::string_view bytes);

// Lossy WebP of the picture at a libwebp quality (0..100), on one thread, carrying its ICC
// profile. errorNoImage for an empty picture, errorTooLarge for one over webpMaxSide.
int encodeLossyWebp(const DecodedImage& image, int quality, std::string& out);

// A lossless animation encoded frame by frame from whole canvases; libwebp encodes only what
// changed from frame to frame. A frame equal to the one before it is merged into it, the two
// delays added. An animation of one frame comes out as a still WebP.
class LosslessWebpAnimation {
  public:
    // `loopCount` as WebP counts: 0 plays for ever.
    LosslessWebpAnimation(int width, int height, int loopCount);
    ~LosslessWebpAnimation();
    LosslessWebpAnimation(const LosslessWebpAnimation&) = delete;
    LosslessWebpAnimation& operator=(const LosslessWebpAnimation&) = delete;

    // 0 while every step so far succeeded.
    int status() const { return status_; }
    // Adds a canvas of width x height 0xAARRGGBB values, shown for `durationMs`.
    int add(std::span<const std::uint32_t> argb, int durationMs);
    // Ends the animation and writes the file.
    int finish(std::string& out);

  private:
    struct Encoder; // libwebp's, kept out of this header
    int fail(int status);

    int width_, height_;
    std::unique_ptr<Encoder> encoder_;
    std::int64_t timestampMs_ = 0;
    int status_ = 0;
};

// Decodes a WebP file (of an animation, its first frame) to RGB over white, keeping its ICC
// profile: errorUnknownFormat for bytes that are no WebP, errorCorruptImage for a file that
// cannot be decoded whole, errorTooLarge for one over the limits, checked from the header
// before any pixel buffer is allocated. `image` is only written on success.
int decodeWebp(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits = {});

struct WebpFrame {
    RgbaImage canvas; // the whole canvas as the frame leaves it
    int durationMs = 0;
};
struct WebpAnimation {
    int loopCount = 0; // 0: for ever
    std::vector<WebpFrame> frames;
};

// Every frame of a WebP file (a still one is one frame) with its transparency. Refused as
// decodeWebp refuses, and with errorTooLarge when all the canvases together are over the limits.
int decodeWebpAnimation(std::string_view bytes, WebpAnimation& animation, const AnimationLimits& limits = {});

} // namespace kestrim::imaging

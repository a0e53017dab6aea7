#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "imaging/AnimationLimits.h"
#include "imaging/GifLib.h"
#include "imaging/ImagingEngine.h"

namespace kestrim::imaging {

// The frames of a GIF file as browsers play them: each frame is drawn over what the frames
// before it left on the canvas (after their disposal), and the canvas is transparent wherever no
// frame has painted. The canvas is the logical screen; frames are clipped to it.
class GifFrameReader {
  public:
    // Walks every block of the file without decoding a pixel (the canvas, each frame's extent,
    // the loop count) and checks the whole against the limits, so that a file over them is
    // refused before any pixel buffer is allocated or any frame decoded.
    explicit GifFrameReader(std::string_view bytes, const AnimationLimits& limits = {});

    // 0, errorCorruptImage or errorTooLarge: the walk's verdict, or next()'s on a frame whose data
    // turned out unreadable.
    int status() const { return status_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int frameCount() const { return frameCount_; }
    // How often the animation plays, counted as WebP counts: 0 for ever. A GIF without a
    // NETSCAPE2.0 block plays once; one that asks for n repetitions plays n + 1 times.
    int loopCount() const { return loopCount_; }
    // The memory next() holds at most: the canvas, the copy kept for a "restore previous"
    // disposal, and the largest frame's colour indices.
    std::uint64_t memoryBytes() const;

    // Decodes the next frame onto the canvas. False after the last frame, or when a frame cannot
    // be read (status() then says so).
    bool next();
    // The canvas after the last next(): 0xAARRGGBB values, width() a row.
    std::span<const std::uint32_t> canvas() const { return canvas_; }
    // How long the last frame stays, as the file gives it (browsers show very short delays longer).
    int delayMs() const { return delayMs_; }

  private:
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    int walk(const AnimationLimits& limits);
    bool fail();
    void dispose();
    void paint(const GifImageDesc& frame, const PixelBuffer& indices, int transparentIndex);

    std::string_view bytes_;
    GifDecoder gif_;
    int status_ = 0;
    int width_ = 0, height_ = 0, frameCount_ = 0, loopCount_ = 1, framesRead_ = 0;
    std::uint64_t largestFrame_ = 0;
    std::vector<std::uint32_t> canvas_, saved_;
    int delayMs_ = 0;
    int pendingDisposal_ = 0; // the last frame's disposal, applied before the next frame is drawn
    Rect lastRect_;
};

} // namespace kestrim::imaging

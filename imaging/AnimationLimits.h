#pragma once
#include <cstdint>

#include "imaging/DecodeLimits.h"

namespace kestrim::imaging {

// What reading or writing a whole animation may cost, beyond what DecodeLimits allows one
// picture. Each frame is decoded over its own extent and then composited onto, and encoded from,
// the whole canvas, so the work grows with the frames times the canvas: a hostile file claims
// thousands of frames on a large canvas while holding little data. The defaults let through
// every animation a small site plausibly shows (a few hundred frames of a banner).
struct AnimationLimits {
    DecodeLimits picture; // maxPictureBytes bounds the canvases and buffers held at once
    int maxFrames = 2000;
    // Canvas pixels plus frame pixels, summed over the frames.
    std::uint64_t maxWorkPixels = 64ull << 20;
};

} // namespace kestrim::imaging

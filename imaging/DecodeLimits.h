#pragma once
#include <cstdint>

namespace kestrim::imaging {

// What one decode may cost, checked from the header before any pixel buffer is allocated. The
// defaults let through every photograph a web site plausibly holds (some 40 megapixels) and refuse
// files made to exhaust memory or time. Tests pass smaller limits to show them with tiny files.
struct DecodeLimits {
    // Memory a decode holds at once: the RGB pixels, a GIF frame's colour indices, and libjpeg's
    // whole-picture coefficient buffers (progressive and multi-scan files).
    std::uint64_t maxPictureBytes = 256ull << 20;
    // Work of a progressive decode: scans times 8x8 blocks of the picture. A large picture gets
    // fewer scans than a small one; no encoder writes more than a few dozen.
    std::uint64_t maxScanBlocks = 64ull << 20;
    int maxScans = 500;
};

// Pictures whose pixels take more than this are converted strip by strip (transcodeJpeg), decoded
// again for each of their new files, instead of decoded whole once for all of them: decoding once
// holds the pixels beside the encoder's coefficients (which optimised Huffman tables need for the
// whole picture), twice the memory of a strip-by-strip conversion. 64 MiB is a picture of about
// 22 megapixels: every web picture is decoded once, and a camera's full frame is streamed.
inline constexpr std::uint64_t stripConversionBytes = 64ull << 20;

// Files longer than this are not read whole before they are needed: the prefetcher reads only
// their start until their picture may be worked on, and the engine matches a large file to that
// work by a hash read a piece at a time and keeps only its name, reading it again if its pixels are
// asked for. A large picture's file is then held once, by the work on it, and not beside it too.
inline constexpr std::uint64_t largeFileBytes = 4ull << 20;

} // namespace kestrim::imaging

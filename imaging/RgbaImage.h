#pragma once
#include "imaging/ImagingEngine.h"

namespace kestrim::imaging {

// Pixels with their transparency: 8-bit RGBA interleaved, not premultiplied, rows `width * 4`
// bytes apart.
struct RgbaImage {
    int width = 0;
    int height = 0;
    PixelBuffer rgba;
};

// The picture as a page shows it on white, each pixel blended over white by its alpha: the same
// white that decodeGif paints a transparent colour, so that every decoder's RGB agrees.
DecodedImage onWhite(const RgbaImage& image);

} // namespace kestrim::imaging

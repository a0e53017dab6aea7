#pragma once
#include <string_view>

#include "imaging/DecodeLimits.h"
#include "imaging/ImageFormat.h"
#include "imaging/ImagingEngine.h"

namespace kestrim::imaging {

// The shown size: the logical screen, which browsers use as the picture's box. A screen of zero
// width or height (written by some broken encoders) gives way to the first image's extent.
// `ranOutOfData` tells the caller that a longer read of the file may succeed.
int readGifInfo(std::string_view bytes, ImageInfo& info, bool& ranOutOfData);

// Decodes the first image onto a canvas of the shown size. The canvas starts white, and the
// transparent colour is painted white too: a JPEG has no transparency, and white is the page
// background that such images are most often drawn on. Data that ends early is refused. The
// frame is decoded whole before the canvas is made, so a file that claims a huge screen and holds
// little data costs only what its data can fill.
int decodeGif(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits = {});

// The memory decodeGif holds for these bytes: the canvas's pixels and the frame's indices.
std::uint64_t gifDecodeMemory(std::string_view bytes);

} // namespace kestrim::imaging

#pragma once
#include <string_view>

#include "imaging/ImageFormat.h"
#include "imaging/ImagingEngine.h"

namespace kestrim::imaging {

// The shown size: the logical screen, which browsers use as the picture's box. A screen of zero
// width or height (written by some broken encoders) gives way to the first image's extent.
// `ranOutOfData` tells the caller that a longer read of the file may succeed.
int readGifInfo(std::string_view bytes, ImageInfo& info, bool& ranOutOfData);

// Decodes the first image onto a canvas of the shown size. The canvas starts white, and the
// transparent colour is painted white too: a JPEG has no transparency, and white is the page
// background that such images are most often drawn on. Data that ends early is refused.
int decodeGif(std::string_view bytes, DecodedImage& image);

} // namespace kestrim::imaging

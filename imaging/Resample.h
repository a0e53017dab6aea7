#pragma once
#include "imaging/ImagingEngine.h"

namespace kestrim::imaging {

// The picture at another size, made with stb's resizer: the Mitchell-Netravali filter (sharp
// without halos) applied in linear light, so that fine light and dark detail keeps its brightness.
// The ICC profile is kept. 0, errorNoImage for an empty picture, errorBadArgument for a size
// under 1, errorTooLarge when memory runs out. `out` is only written on success.
int resamplePicture(const DecodedImage& picture, int width, int height, DecodedImage& out);

} // namespace kestrim::imaging

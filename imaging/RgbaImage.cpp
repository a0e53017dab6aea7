/*
 * Flattens RGBA pixels onto white in integer arithmetic, giving packed RGB with no ICC profile
 * set.
 */
#include "imaging/RgbaImage.h"

namespace kestrim::imaging {

DecodedImage onWhite(const RgbaImage& image) {
    DecodedImage out;
    out.width = image.width;
    out.height = image.height;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    out.rgb.resize(pixels * 3);
    const std::uint8_t* from = image.rgba.data();
    std::uint8_t* to = out.rgb.data();
    for (std::size_t i = 0; i < pixels; ++i, from += 4, to += 3) {
        const unsigned alpha = from[3];
        // Adding 127 makes the division round to nearest: value 100 at alpha 128 gives (12800 +
        // 32385 + 127) / 255 = 177.
        for (int ch = 0; ch < 3; ++ch)
            to[ch] = static_cast<std::uint8_t>((from[ch] * alpha + 255u * (255u - alpha) + 127u) / 255u);
    }
    return out;
}

} // namespace kestrim::imaging

/*
 * Scales a picture of three bytes a pixel to a given size through stb's resizer, once the source
 * buffer and the target size have been checked.
 */
#include "imaging/Resample.h"

#include "imaging/ImageFormat.h"

#include <stb_image_resize.h>

namespace kestrim::imaging {

int resamplePicture(const DecodedImage& picture, int width, int height, DecodedImage& out) {
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
    // The size test keeps the resizer from reading past a short buffer; a longer one is accepted.
    if (picture.width <= 0 || picture.height <= 0 || picture.rgb.size() < stride * static_cast<std::size_t>(picture.height))
        return errorNoImage;
    if (width < 1 || height < 1 || !decodableSize(width, height))
        return errorBadArgument;
    // Working in a local lets `out` be the same object as `picture`, which is read until its
    // profile has been copied.
    DecodedImage resampled;
    resampled.width = width;
    resampled.height = height;
    resampled.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    const int done = stbir_resize_uint8_generic(
        picture.rgb.data(), picture.width, picture.height, static_cast<int>(stride), resampled.rgb.data(), width,
        height, width * 3, 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_MITCHELL,
        STBIR_COLORSPACE_SRGB, nullptr);
    if (!done)
        return errorTooLarge;
    resampled.iccProfile = picture.iccProfile;
    out = std::move(resampled);
    return 0;
}

} // namespace kestrim::imaging

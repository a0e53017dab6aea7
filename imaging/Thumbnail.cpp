/*
 * Reads an image file, decodes it, shrinks it by averaging blocks of pixels and encodes the result
 * as a JPEG in memory. The first stage to fail ends the call with nullopt. A picture already small
 * enough is encoded again at its own size.
 */
#include "imaging/Thumbnail.h"

#include "imaging/ImageDecode.h"
#include "imaging/JpegCodec.h"
#include "imaging/ModernFormats.h"

#include <algorithm>
#include <cstdint>

namespace kestrim::imaging {
namespace {

constexpr int thumbnailQuality = 70;

// Every pixel of the small picture is the mean of the block of the large one it covers.
DecodedImage shrunk(const DecodedImage& image, int longestSide) {
    const int longer = std::max(image.width, image.height);
    // Never enlarges. Neither this copy nor the shrunk picture carries the ICC profile over.
    if (longer <= longestSide)
        return DecodedImage{image.width, image.height, image.rgb, {}};
    DecodedImage small;
    // The division rounds down, so a 3000x2 picture at 160 would get height 0 without the lower
    // bound of 1. The products are 64-bit because side times longestSide can pass the range of
    // int.
    small.width = std::max(1, static_cast<int>(static_cast<std::int64_t>(image.width) * longestSide / longer));
    small.height = std::max(1, static_cast<int>(static_cast<std::int64_t>(image.height) * longestSide / longer));
    small.rgb.resize(static_cast<std::size_t>(small.width) * small.height * 3);
    for (int y = 0; y < small.height; ++y) {
        // Each block ends where the next begins, so no source row is skipped or counted twice: 10
        // rows shrunk to 4 are cut at 0, 2, 5, 7 and 10. Columns are cut the same way.
        const int top = static_cast<int>(static_cast<std::int64_t>(y) * image.height / small.height);
        const int bottom = std::max(top + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * image.height / small.height));
        for (int x = 0; x < small.width; ++x) {
            const int left = static_cast<int>(static_cast<std::int64_t>(x) * image.width / small.width);
            const int right = std::max(left + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * image.width / small.width));
            std::uint64_t sum[3] = {0, 0, 0};
            for (int sy = top; sy < bottom; ++sy)
                for (int sx = left; sx < right; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += image.rgb[(static_cast<std::size_t>(sy) * image.width + sx) * 3 + c];
            const std::uint64_t count = static_cast<std::uint64_t>(bottom - top) * (right - left);
            for (int c = 0; c < 3; ++c)
                small.rgb[(static_cast<std::size_t>(y) * small.width + x) * 3 + c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    return small;
}

} // namespace

std::optional<std::string> thumbnailJpeg(const platform::Files& files, const std::string& path, int longestSide) {
    const auto bytes = readImageFile(files, path);
    DecodedImage image;
    if (!bytes || longestSide < 1)
        return std::nullopt;
    if (decodeAnyPicture(*bytes, image) != 0)
        return std::nullopt;
    JpegBytes encoded;
    if (encodeJpeg(shrunk(image, longestSide), thumbnailQuality, encoded) != 0)
        return std::nullopt;
    // Copied out, because `encoded` is destroyed on return.
    return std::string(encoded.view());
}

} // namespace kestrim::imaging

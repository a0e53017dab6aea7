#include "imaging/ImageFormat.h"

namespace kestrim::imaging {

ImageFormat sniffFormat(std::string_view bytes) {
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a")
        return ImageFormat::Gif;
    // SOI followed by the start of any marker; the third byte rules out stray "FF D8" text.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF")
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool decodableSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide;
}

std::uint64_t rgbBytes(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 ? static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3 : 0;
}

} // namespace kestrim::imaging

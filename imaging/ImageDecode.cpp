#include "imaging/ImageDecode.h"

#include "imaging/FileBytes.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageFormat.h"
#include "imaging/JpegCodec.h"
#include "platform/FileSystem.h"

namespace kestrim::imaging {

std::optional<std::string> readImageFile(const std::string& path) {
    const auto length = platform::fileLength(path);
    if (!length)
        return std::nullopt;
    return readFilePrefix(path, static_cast<std::size_t>(*length));
}

int decodeImageBytes(std::string_view bytes, DecodedImage& image) {
    switch (sniffFormat(bytes)) {
    case ImageFormat::Gif:
        return decodeGif(bytes, image);
    case ImageFormat::Jpeg:
        return decodeJpeg(bytes, image);
    default:
        return errorUnknownFormat;
    }
}

} // namespace kestrim::imaging

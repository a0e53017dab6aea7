/*
 * Picks the GIF or JPEG codec by the bytes' signature and passes its result on unchanged; no state
 * is kept, so each call sniffs anew.
 */
#include "imaging/ImageDecode.h"

#include "imaging/FileBytes.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageFormat.h"
#include "imaging/JpegCodec.h"

namespace kestrim::imaging {

std::optional<std::string> readImageFile(const platform::Files& files, const std::string& path) {
    const auto length = files.length(path);
    if (!length)
        return std::nullopt;
    return readFilePrefix(files, path, static_cast<std::size_t>(*length));
}

int decodeImageBytes(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits) {
    switch (sniffFormat(bytes)) {
    case ImageFormat::Gif:
        return decodeGif(bytes, image, limits);
    case ImageFormat::Jpeg:
        return decodeJpeg(bytes, image, limits);
    default:
        return errorUnknownFormat;
    }
}

bool convertsInStrips(std::string_view bytes, std::uint64_t threshold) {
    // A 1000 x 1000 JPEG has 3,000,000 pixel bytes, so a threshold of 3,000,000 gives false. An
    // unreadable header counts as 0 bytes and also gives false, leaving the error to the full
    // decode.
    return sniffFormat(bytes) == ImageFormat::Jpeg && jpegPixelBytes(bytes) > threshold;
}

std::uint64_t decodeMemoryOf(std::string_view bytes) {
    switch (sniffFormat(bytes)) {
    case ImageFormat::Gif:
        return gifDecodeMemory(bytes);
    case ImageFormat::Jpeg:
        return jpegDecodeMemory(bytes);
    default:
        // Here 0 means unknown, not free to decode.
        return 0;
    }
}

} // namespace kestrim::imaging

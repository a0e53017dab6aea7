/*
 * Turns arbitrary bytes into an empty text or a failure text for the GIF and JPEG decoders and for
 * the GIF probes that read a file. Bytes the decoder refuses are no fault. Only a picture that
 * came out is held against its header query, the size limit and its buffer size, and a small one
 * then goes through the JPEG encoder and back. The probe check shares one disk object and writes
 * its input before the probes read it.
 */
#include "platform/DiskFiles.h"
#include "fuzz/ImageFuzzBody.h"

#include "imaging/GifCodec.h"
#include "imaging/GifProbe.h"
#include "imaging/ImageDecode.h"
#include "imaging/ImageFormat.h"
#include "imaging/JpegCodec.h"
#include "platform/HostSystem.h"

namespace kestrim::fuzz {
namespace {

platform::DiskFiles disk;

// Encoding is slow next to decoding; the round trip is only tried on small pictures.
constexpr long long roundTripPixels = 64 * 64;

// A decoded format without a case here ends in errorUnknownFormat, which the caller reports as a
// fault, so a format added to decodeImageBytes needs its case here too.
int queryInfo(std::string_view bytes, imaging::ImageInfo& info) {
    bool ranOutOfData = false;
    switch (imaging::sniffFormat(bytes)) {
    case imaging::ImageFormat::Gif:
        return imaging::readGifInfo(bytes, info, ranOutOfData);
    case imaging::ImageFormat::Jpeg:
        return imaging::readJpegInfo(bytes, info, ranOutOfData);
    default:
        return imaging::errorUnknownFormat;
    }
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Only the size is compared, because JPEG is lossy and the pixels may differ.
std::string checkRoundTrip(const imaging::DecodedImage& image) {
    imaging::JpegBytes encoded;
    if (int status = imaging::encodeJpeg(image, 50, encoded))
        return "encoding a decoded picture failed with " + std::to_string(status);
    imaging::DecodedImage again;
    if (int status = imaging::decodeImageBytes(encoded.view(), again))
        return "our own JPEG did not decode: " + std::to_string(status);
    if (again.width != image.width || again.height != image.height)
        return "our own JPEG came back " + sizeText(again.width, again.height);
    return {};
}

} // namespace

std::string runDecodeFuzzBody(std::string_view bytes) {
    imaging::DecodedImage image;
    const int status = imaging::decodeImageBytes(bytes, image);
    if (status != 0)
        return {};
    imaging::ImageInfo info;
    if (int queried = queryInfo(bytes, info))
        return "decoded, but the header query failed with " + std::to_string(queried);
    if (info.width != image.width || info.height != image.height)
        return "query says " + sizeText(info.width, info.height) + ", decode gave " +
               sizeText(image.width, image.height);
    if (!imaging::decodableSize(image.width, image.height))
        return "decoded a picture over the size limit: " + sizeText(image.width, image.height);
    // Each side is widened before multiplying, so the product is not computed in int.
    if (image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return "pixel buffer of " + std::to_string(image.rgb.size()) + " bytes";
    // The limit is inclusive: 64x64 gives 4096 pixels and is tried, 64x65 gives 4160 and is not.
    if (static_cast<long long>(image.width) * image.height <= roundTripPixels)
        return checkRoundTrip(image);
    return {};
}

std::string runGifProbeFuzzBody(std::string_view bytes, const std::string& systemPath) {
    if (!disk.writeAtomic(systemPath, bytes))
        return "cannot write the probe's file";
    const std::string colour = imaging::probeGifTransparency(disk, systemPath);
    (void)imaging::isAnimatedGif(disk, systemPath);
    // This comes before the search so that an overlong answer is reported as such, even if the
    // file happens to hold it.
    if (colour.size() > 3)
        return "transparent colour of " + std::to_string(colour.size()) + " bytes";
    // Bytes past the end of the file read as 0.
    if (!colour.empty() && (std::string(bytes) + std::string(3, '\0')).find(colour) == std::string::npos)
        return "transparent colour that the file does not hold";
    return {};
}

} // namespace kestrim::fuzz

#include "imaging/AvifCodec.h"

#include "imaging/ModernStamp.h"

#include "imaging/AvifLib.h"
#include "imaging/ImageFormat.h"
#include "imaging/RgbaImage.h"

#include <algorithm>

namespace kestrim::imaging {
namespace {

// The least a decode holds per pixel (8-bit 4:2:0 planes beside the RGB), which bounds the
// pixels the AV1 decoder may allocate for before its headers are checked against the limits.
constexpr double leastDecodeBytesPerPixel = 3 + 1.5;

std::uint64_t pixelsOf(std::uint32_t width, std::uint32_t height) {
    return static_cast<std::uint64_t>(width) * height;
}

// The YUV (and alpha) planes libavif holds, and the AV1 decoder's own picture of as much beside
// them, then the RGB this decode makes (RGBA first where the picture has alpha).
std::uint64_t decodeMemory(const avifImage& image, bool alpha) {
    const std::uint64_t pixels = pixelsOf(image.width, image.height);
    const std::uint64_t sampleBytes = image.depth > 8 ? 2 : 1;
    const double chroma = image.yuvFormat == AVIF_PIXEL_FORMAT_YUV444   ? 2
                          : image.yuvFormat == AVIF_PIXEL_FORMAT_YUV422 ? 1
                          : image.yuvFormat == AVIF_PIXEL_FORMAT_YUV400 ? 0
                                                                        : 0.5;
    const double planes = 1 + chroma + (alpha ? 1 : 0);
    const auto yuv = static_cast<std::uint64_t>(static_cast<double>(pixels * sampleBytes) * planes);
    return 2 * yuv + pixels * (alpha ? 7 : 3);
}

int statusOf(avifResult result) {
    return result == AVIF_RESULT_OUT_OF_MEMORY ? errorTooLarge : errorCorruptImage;
}

// libavif's own limits, set from ours, refuse a container claiming too large a picture, and keep
// the AV1 decoder from allocating for a frame whose headers claim more than the container does.
void limitTo(AvifDecoder& decoder, const DecodeLimits& limits) {
    decoder->maxThreads = 1;
    decoder->ignoreExif = decoder->ignoreXMP = AVIF_TRUE;
    decoder->imageDimensionLimit = maxSide;
    decoder->imageSizeLimit = static_cast<std::uint32_t>(
        std::min<double>(static_cast<double>(limits.maxPictureBytes) / leastDecodeBytesPerPixel,
                         AVIF_DEFAULT_IMAGE_SIZE_LIMIT));
}

// Reads the boxes: the size, depth and format of the picture, nothing decoded yet.
avifResult read(AvifDecoder& decoder, std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const avifResult r = avifDecoderSetIOMemory(decoder.get(), data, bytes.size());
    return r == AVIF_RESULT_OK ? avifDecoderParse(decoder.get()) : r;
}

int toRgb(const avifImage& yuv, bool alpha, DecodedImage& out) {
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, &yuv);
    rgb.depth = 8;
    rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    RgbaImage rgba{static_cast<int>(yuv.width), static_cast<int>(yuv.height), {}};
    out.width = rgba.width;
    out.height = rgba.height;
    PixelBuffer& pixels = alpha ? rgba.rgba : out.rgb;
    rgb.rowBytes = yuv.width * (alpha ? 4 : 3);
    pixels.resize(static_cast<std::size_t>(rgb.rowBytes) * yuv.height);
    rgb.pixels = pixels.data();
    if (avifImageYUVToRGB(&yuv, &rgb) != AVIF_RESULT_OK)
        return errorCorruptImage;
    if (alpha)
        out.rgb = onWhite(rgba).rgb;
    return 0;
}

} // namespace

bool looksLikeAvif(std::string_view bytes) {
    const avifROData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    return avifPeekCompatibleFileType(&data) == AVIF_TRUE;
}

int avifQuantizerOf(int quality) {
    return ((100 - std::clamp(quality, 0, 100)) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100;
}

int qualityOfAvifQuantizer(int quantizer) {
    const int steps = AVIF_QUANTIZER_WORST_QUALITY;
    return ((steps - std::clamp(quantizer, 0, steps)) * 100 + steps / 2) / steps;
}

int encodeAvif(const DecodedImage& image, int quality, std::string& out) {
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() < rgbBytes(image.width, image.height))
        return errorNoImage;
    if (!avifCodecName(AVIF_CODEC_CHOICE_AOM, AVIF_CODEC_FLAG_CAN_ENCODE))
        return errorBadArgument;
    const auto width = static_cast<std::uint32_t>(image.width),
               height = static_cast<std::uint32_t>(image.height);
    AvifImage yuv(width, height, 8, AVIF_PIXEL_FORMAT_YUV420);
    AvifEncoder encoder;
    if (!yuv.get() || !encoder.get())
        return errorTooLarge;
    // The matrix is BT.601, as JPEG's, and the range full: avifImageCreate's defaults.
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, yuv.get());
    rgb.format = AVIF_RGB_FORMAT_RGB;
    rgb.pixels = const_cast<std::uint8_t*>(image.rgb.data()); // read only
    rgb.rowBytes = width * 3;
    if (avifImageRGBToYUV(yuv.get(), &rgb) != AVIF_RESULT_OK)
        return errorTooLarge;
    if (!image.iccProfile.empty())
        avifImageSetProfileICC(yuv.get(), image.iccProfile.data(), image.iccProfile.size());
    avifImageSetMetadataXMP(yuv.get(), reinterpret_cast<const std::uint8_t*>(kestrimXmp.data()), kestrimXmp.size());
    encoder->codecChoice = AVIF_CODEC_CHOICE_AOM;
    encoder->maxThreads = 1; // the caller runs pictures side by side instead
    encoder->speed = avifEncoderSpeed;
    encoder->minQuantizer = encoder->maxQuantizer = avifQuantizerOf(quality);
    AvifBytes bytes;
    if (avifEncoderWrite(encoder.get(), yuv.get(), bytes.get()) != AVIF_RESULT_OK)
        return errorTooLarge;
    out.assign(bytes.view());
    return 0;
}

int decodeAvif(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits) {
    if (!looksLikeAvif(bytes))
        return errorUnknownFormat;
    AvifDecoder decoder;
    if (!decoder.get())
        return errorTooLarge;
    limitTo(decoder, limits);
    if (avifResult r = read(decoder, bytes); r != AVIF_RESULT_OK)
        return statusOf(r);
    const bool alpha = decoder->alphaPresent;
    const auto fits = [&](const avifImage& i) {
        return decodableSize(i.width, i.height) && decodeMemory(i, alpha) <= limits.maxPictureBytes;
    };
    if (!fits(*decoder->image))
        return errorTooLarge;
    if (avifResult r = avifDecoderNextImage(decoder.get()); r != AVIF_RESULT_OK)
        return statusOf(r);
    if (!fits(*decoder->image))
        return errorTooLarge;
    DecodedImage out;
    if (int status = toRgb(*decoder->image, alpha, out))
        return status;
    const avifRWData& icc = decoder->image->icc;
    out.iccProfile.assign(icc.data, icc.data + icc.size);
    image = std::move(out);
    return 0;
}

} // namespace kestrim::imaging

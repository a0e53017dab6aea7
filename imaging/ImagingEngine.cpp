#include "imaging/ImagingEngine.h"

#include "imaging/ConversionPrefetcher.h"
#include "imaging/FileBytes.h"
#include "imaging/FileStamp.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageDecode.h"
#include "imaging/ImageFormat.h"
#include "imaging/JpegCodec.h"
#include "imaging/SaveEncoding.h"

#include <algorithm>
#include <cmath>

namespace kestrim::imaging {
namespace {

// Headers, an EXIF block (at most 64 KB) and colour tables nearly always fit; a file whose header
// runs longer (a large ICC profile, several metadata blocks) is read again in full.
constexpr std::size_t queryPrefixBytes = 80 * 1024;

int readInfo(std::string_view bytes, ImageInfo& info, bool& ranOutOfData) {
    switch (sniffFormat(bytes)) {
    case ImageFormat::Gif:
        return readGifInfo(bytes, info, ranOutOfData);
    case ImageFormat::Jpeg:
        return readJpegInfo(bytes, info, ranOutOfData);
    default:
        return errorUnknownFormat;
    }
}

int queryInfo(const platform::Files& files, const std::string& path, std::uint64_t length, ImageInfo& info) {
    const auto prefix =
        readFilePrefix(files, path, static_cast<std::size_t>(std::min<std::uint64_t>(length, queryPrefixBytes)));
    if (!prefix)
        return errorFileNotFound;
    bool ranOutOfData = false;
    const int status = readInfo(*prefix, info, ranOutOfData);
    if (status == 0 || !ranOutOfData || prefix->size() >= length)
        return status;
    const auto whole = readFilePrefix(files, path, static_cast<std::size_t>(length));
    return whole ? readInfo(*whole, info, ranOutOfData) : errorFileNotFound;
}

} // namespace

// The factor is the whole part of (25700 - 255 q) / 100, worked in that form because 2.55 has no
// exact binary value and 257 - 2.55 * 80 comes out a hair under 53.
// A percentage outside 0..100 (typed as "9999999999" or "-1") maps as its nearest end; the
// engine's factors for those are already the extremes, and the int conversion stays defined.
int engineQualityFactor(double qualityPercent) {
    const double q = std::isnan(qualityPercent) ? 0.0 : std::clamp(qualityPercent, 0.0, 100.0);
    return static_cast<int>(std::floor((25700.0 - 255.0 * q) / 100.0));
}

// Inverse of engineQualityFactor: q = (257 - f) / 2.55, rounded to the nearest whole percentage
// and clamped to libjpeg's 1..100. For every whole q, f = floor(257 - 2.55 q) lies less than one
// below 257 - 2.55 q, so (257 - f) / 2.55 lies less than 0.4 above q and rounds back to q exactly:
// 53 -> 80, 78 -> 70, 104 -> 60, 129 -> 50, 155 -> 40, 2 -> 100, 257 -> 0 (clamped to 1).
int jpegQualityForFactor(int factor) {
    const long quality = std::lround((25700.0 - 100.0 * factor) / 255.0);
    return static_cast<int>(std::clamp(quality, 1L, 100L));
}

int ImagingEngine::QueryFile(const std::string& path, int page) {
    ClearFileFacts();
    if (page != 0)
        return errorBadArgument;
    const auto length = files_.length(path);
    if (!length)
        return errorFileNotFound;
    ImageInfo info;
    if (int status = queryInfo(files_, path, *length, info))
        return status;
    fileWidth_ = info.width;
    fileHeight_ = info.height;
    fileSize_ = static_cast<std::int64_t>(*length);
    return 0;
}

void ImagingEngine::ClearFileFacts() {
    fileWidth_ = fileHeight_ = 0;
    fileSize_ = 0;
}

int ImagingEngine::LoadFile(const std::string& path, int bitsPerPixel, int page) {
    if ((bitsPerPixel != 0 && bitsPerPixel != 24) || page != 0)
        return errorBadArgument;
    const auto length = files_.length(path);
    if (!length)
        return errorFileNotFound;
    std::optional<std::string> bytes;
    if (!prefetcher_ || *length <= largeFileBytes) {
        bytes = readFilePrefix(files_, path, static_cast<std::size_t>(*length));
        if (!bytes)
            return errorFileNotFound;
    }
    if (prefetcher_) {
        const auto stamp = bytes ? std::optional(fileStampOf(*bytes)) : fileStampOfFile(files_, path);
        if (!stamp)
            return errorFileNotFound;
        if (const auto status = prefetcher_->takeLoad(path, *stamp)) {
            // A failed load keeps the image held before, like every other failing step.
            if (*status == 0) {
                auto held = bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
                holdUndecoded({std::move(held), path, *stamp});
                loadedThroughPrefetcher_ = true;
            }
            return *status;
        }
        if (!bytes && !(bytes = readImageFile(files_, path)))
            return errorFileNotFound;
    }
    if (convertsInStrips(*bytes, stripBytes_)) {
        // Decoded strip by strip only to know that it can be; its pixels come when asked for.
        JpegBytes unused;
        bool encoded = false;
        const int status = transcodeJpeg(*bytes, std::nullopt, unused, encoded);
        if (status == 0) {
            holdUndecoded({std::make_shared<const std::string>(std::move(*bytes)), path, {}});
            loadedThroughPrefetcher_ = false;
        }
        return status;
    }
    auto decoded = std::make_shared<DecodedImage>();
    const int status = decodeImageBytes(*bytes, *decoded);
    if (status == 0)
        SetImageHandle(std::move(decoded));
    return status;
}

void ImagingEngine::holdUndecoded(UndecodedFile file) {
    image_.reset();
    undecoded_ = std::move(file);
}

std::shared_ptr<const std::string> ImagingEngine::undecodedBytes() const {
    if (!undecoded_ || undecoded_->bytes)
        return undecoded_ ? undecoded_->bytes : nullptr;
    // Held by name: the file must still hold the bytes it was loaded from. Once read they are kept,
    // so a save that falls back to the whole picture does not read them again.
    auto bytes = readImageFile(files_, undecoded_->path);
    if (!bytes || fileStampOf(*bytes) != undecoded_->stamp)
        return nullptr;
    undecoded_->bytes = std::make_shared<const std::string>(std::move(*bytes));
    return undecoded_->bytes;
}

std::shared_ptr<const DecodedImage> ImagingEngine::ImageHandle() const {
    if (!image_ && undecoded_) {
        auto decoded = std::make_shared<DecodedImage>();
        const auto bytes = undecodedBytes();
        if (bytes && decodeImageBytes(*bytes, *decoded) == 0)
            image_ = std::move(decoded);
        undecoded_.reset();
    }
    return image_;
}

void ImagingEngine::SetImageHandle(std::shared_ptr<const DecodedImage> image) {
    image_ = std::move(image);
    undecoded_.reset();
    loadedThroughPrefetcher_ = false;
}

int ImagingEngine::SaveFile(const std::string& path, int format, int bitsPerPixel, int qualityFactor,
                            bool multiPage, const SaveOptions& options) const {
    if (format != formatJpeg || bitsPerPixel != 24 || multiPage || qualityFactor < 0 || qualityFactor > 257)
        return errorBadArgument;
    if (!holdsImage())
        return errorNoImage;
    // The work done ahead and the strip-by-strip encoding make the plain encoding only.
    const bool plain = options == SaveOptions{};
    if (prefetcher_ && loadedThroughPrefetcher_ && plain)
        if (auto ready = prefetcher_->encodedForLastLoad(qualityFactor))
            return files_.writeAtomic(path, ready->view()) ? 0 : errorWriteFailed;
    if (plain && !image_) {
        const auto bytes = undecodedBytes();
        if (bytes && convertsInStrips(*bytes, stripBytes_)) {
            JpegBytes streamed;
            bool encoded = false;
            // A failure here is met again when the whole picture is decoded below.
            if (transcodeJpeg(*bytes, jpegQualityForFactor(qualityFactor), streamed, encoded) == 0 && encoded)
                return files_.writeAtomic(path, streamed.view()) ? 0 : errorWriteFailed;
        }
    }
    const auto image = ImageHandle();
    if (!image)
        return errorNoImage;
    JpegBytes encoded;
    if (int status = encodeForSave(*image, jpegQualityForFactor(qualityFactor), options, encoded))
        return status;
    return files_.writeAtomic(path, encoded.view()) ? 0 : errorWriteFailed;
}

void ImagingEngine::PlaceImage(double left, double top, double width, double height) {
    ViewLeft = left, ViewTop = top, ViewWidth = width, ViewHeight = height;
}

void ImagingEngine::ClipImage(double left, double top, double width, double height) {
    ClipLeft = left, ClipTop = top, ClipWidth = width, ClipHeight = height;
}

} // namespace kestrim::imaging

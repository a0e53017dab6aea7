#include "rewrite/PictureSources.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "imaging/ImageDecode.h"
#include "imaging/ImageFormat.h"
#include "imaging/ModernFormats.h"
#include "imaging/ModernStamp.h"
#include "imaging/Resample.h"
#include "imaging/Ssim.h"
#include "rewrite/ImageNaming.h"

namespace kestrim {
namespace {

// Photos larger than this get no lossy candidates: the AV1 encoder holds some 16 bytes a pixel
// beside the picture, and a camera's full frame is no picture a page shows as it is.
constexpr std::uint64_t maxLossyPixels = 16ull << 20;

std::optional<imaging::DecodedImage> decoded(const platform::Files& files, const std::string& path) {
    const auto bytes = imaging::readImageFile(files, path);
    imaging::DecodedImage image;
    if (!bytes || imaging::decodeImageBytes(*bytes, image) != 0)
        return std::nullopt;
    return image;
}

// The lossy candidates of a picture whose IMG shows the run's JPEG: made from the original at the
// JPEG's size, as alike to it as the JPEG is.
void addLossy(const platform::Files& files, const CandidateRequest& request, std::uint64_t shownBytes,
              std::vector<Candidate>& out) {
    const auto original = decoded(files, request.original);
    const auto shown = decoded(files, request.shown);
    if (!original || !shown ||
        static_cast<std::uint64_t>(original->width) * static_cast<std::uint64_t>(original->height) > maxLossyPixels)
        return;
    imaging::DecodedImage source;
    if (original->width == shown->width && original->height == shown->height)
        source = *original;
    else if (imaging::resamplePicture(*original, shown->width, shown->height, source) != 0)
        return;
    const imaging::CandidateGoal goal{imaging::lumaSsim(*shown, source), shownBytes};
    for (const NextFormat format : request.formats) {
        const bool lossy = format == NextFormat::Avif || !isGif(files, request.original);
        if (!lossy)
            continue;
        const auto as = format == NextFormat::Avif ? imaging::LossyFormat::Avif : imaging::LossyFormat::Webp;
        if (auto candidate = imaging::findLossyCandidate(source, as, goal))
            out.push_back({format, std::move(candidate->bytes)});
    }
}

} // namespace

bool isGif(const platform::Files& files, const std::string& path) {
    const auto head = files.open(path).readAt(0, imaging::signatureLength);
    return head && imaging::sniffFormat(*head) == imaging::ImageFormat::Gif;
}

const char* mimeTypeOf(NextFormat format) { return format == NextFormat::Avif ? "image/avif" : "image/webp"; }

const char* extensionOf(NextFormat format) { return format == NextFormat::Avif ? ".avif" : ".webp"; }

std::vector<NextFormat> formatsFor(const platform::Files& files, const std::string& original, bool shownIsConverted,
                                   const ModernChoices& choices) {
    std::vector<NextFormat> formats;
    const bool gif = isGif(files, original);
    if (choices.webp && (gif || shownIsConverted))
        formats.push_back(NextFormat::Webp);
    if (choices.avif && shownIsConverted)
        formats.push_back(NextFormat::Avif);
    return formats;
}

std::vector<Candidate> makeCandidates(const platform::Files& files, const CandidateRequest& request) {
    std::vector<Candidate> out;
    const auto shownBytes = files.length(request.shown);
    if (!shownBytes || request.formats.empty())
        return out;
    const bool gif = isGif(files, request.original);
    for (const NextFormat format : request.formats) {
        if (format != NextFormat::Webp || !gif)
            continue;
        const auto bytes = imaging::readImageFile(files, request.original);
        std::string webp;
        if (bytes && imaging::losslessWebpOfGif(*bytes, webp) == 0 && webp.size() < *shownBytes)
            out.push_back({format, std::move(webp)});
    }
    if (request.shownIsConverted)
        addLossy(files, request, *shownBytes, out);
    return out;
}

std::uint64_t candidateMemory(const platform::Files& files, const std::string& original) {
    const auto head = files.open(original).readAt(0, 256 * 1024);
    // The original, the shown picture and a resampled copy, and the encoder's own room.
    return head ? 16 * imaging::decodeMemoryOf(*head) + files.length(original).value_or(0) : 0;
}

std::optional<std::string> candidateTarget(const platform::Files& files, NextFormat format, const std::string& original,
                                           const std::string& dir) {
    std::string name = fileNamePart(convertedImageName(files, PassKind::Replace, original));
    const std::size_t dot = name.rfind('.');
    name = (dot == std::string::npos ? name : name.substr(0, dot)) + extensionOf(format);
    return freeNameFor(files, name, original, dir, isOwnNextFile);
}

bool isOwnNextFile(const platform::Files& files, const std::string& path) {
    const auto bytes = files.readBytes(path, 64ull << 20);
    return bytes && imaging::carriesKestrimXmp(*bytes);
}

bool isOwnNewFile(const platform::Files& files, const std::string& path) {
    if (!namedAsNewFile(files, path))
        return false;
    const std::string extension = extensionPart(fileNamePart(path));
    const bool next = equalsNoCase(extension, "webp") || equalsNoCase(extension, "avif");
    return next ? isOwnNextFile(files, path) : isOwnConvertedFile(files, path);
}

} // namespace kestrim

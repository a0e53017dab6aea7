/*
 * Picks the WebP and AVIF formats to offer beside a picture, makes their bytes in memory and tells
 * this program's own files from others. The formats chosen by formatsFor go into a request;
 * prepareCandidates makes a GIF's lossless WebP at once and decodes what the lossy searches share,
 * and searchCandidate then runs one search on it. makeCandidates chains the two steps for a caller
 * that wants no threads of its own. No state is kept between calls, and nothing here writes a
 * file: candidateTarget only finds the name.
 */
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

// An unreadable file and one that does not decode both give nullopt; decodeImageBytes returns 0
// for success.
std::optional<imaging::DecodedImage> decoded(const platform::Files& files, const std::string& path) {
    const auto bytes = imaging::readImageFile(files, path);
    imaging::DecodedImage image;
    if (!bytes || imaging::decodeImageBytes(*bytes, image) != 0)
        return std::nullopt;
    return image;
}

// What the lossy candidates of a picture whose IMG shows the run's JPEG are made from: the
// original at the JPEG's size, to be as alike to it as the JPEG is. The JPEG is measured and let go
// before the original is decoded, so that the two pictures are never held at once.
std::shared_ptr<const LossySource> lossySource(const platform::Files& files, const CandidateRequest& request,
                                               std::uint64_t shownBytes) {
    // These outlive the block below, which frees the decoded JPEG at its end: only its luma and
    // size are carried on.
    imaging::ViewedLuma shownLuma;
    int shownWidth = 0, shownHeight = 0;
    {
        const auto shown = decoded(files, request.shown);
        if (!shown)
            return nullptr;
        shownLuma = imaging::viewedLuma(*shown);
        shownWidth = shown->width;
        shownHeight = shown->height;
    }
    auto original = decoded(files, request.original);
    // Widened before multiplying, so that the product cannot overflow an int. 4000 x 3000
    // (12,000,000) passes the limit of 16,777,216; 5000 x 4000 (20,000,000) does not.
    if (!original ||
        static_cast<std::uint64_t>(original->width) * static_cast<std::uint64_t>(original->height) > maxLossyPixels)
        return nullptr;
    auto source = std::make_shared<LossySource>();
    if (original->width == shownWidth && original->height == shownHeight)
        source->picture = std::move(*original);
    else if (imaging::resamplePicture(*original, shownWidth, shownHeight, source->picture) != 0)
        return nullptr;
    // Frees the full-size original before the luma planes are made; its pixels have been moved or
    // resampled by now.
    original.reset();
    source->goal = {imaging::lumaSsim(shownLuma, imaging::viewedLuma(source->picture)), shownBytes};
    return source;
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
    // A GIF's WebP is lossless and needs no JPEG to match, so a GIF shown as itself still gets
    // one. With both choices on, a converted GIF gives Webp and Avif, an unconverted one only
    // Webp, an unconverted JPEG nothing.
    if (choices.webp && (gif || shownIsConverted))
        formats.push_back(NextFormat::Webp);
    if (choices.avif && shownIsConverted)
        formats.push_back(NextFormat::Avif);
    return formats;
}

PreparedCandidates prepareCandidates(const platform::Files& files, const CandidateRequest& request) {
    PreparedCandidates out;
    const auto shownBytes = files.length(request.shown);
    if (!shownBytes || request.formats.empty())
        return out;
    const bool gif = isGif(files, request.original);
    for (const NextFormat format : request.formats) {
        if (format != NextFormat::Webp || !gif)
            continue;
        const auto bytes = imaging::readImageFile(files, request.original);
        std::string webp;
        // Strictly smaller: a WebP of the same size as the shown file is dropped.
        if (bytes && imaging::losslessWebpOfGif(*bytes, webp) == 0 && webp.size() < *shownBytes)
            out.made.push_back({format, std::move(webp)});
    }
    if (!request.shownIsConverted)
        return out;
    // A GIF's WebP was dealt with above, so a GIF leaves at most Avif here, while a JPEG leaves
    // every format requested.
    for (const NextFormat format : request.formats)
        if (format == NextFormat::Avif || !gif)
            out.lossy.push_back(format);
    if (!out.lossy.empty())
        out.source = lossySource(files, request, *shownBytes);
    // Keeps the rule that `lossy` is empty whenever `source` is null: makeCandidates dereferences
    // the source without a check.
    if (!out.source)
        out.lossy.clear();
    return out;
}

std::optional<Candidate> searchCandidate(const LossySource& source, NextFormat format) {
    const auto as = format == NextFormat::Avif ? imaging::LossyFormat::Avif : imaging::LossyFormat::Webp;
    auto candidate = imaging::findLossyCandidate(source.picture, as, source.goal);
    if (!candidate)
        return std::nullopt;
    return Candidate{format, std::move(candidate->bytes)};
}

std::vector<Candidate> makeCandidates(const platform::Files& files, const CandidateRequest& request) {
    PreparedCandidates prepared = prepareCandidates(files, request);
    for (const NextFormat format : prepared.lossy)
        if (auto candidate = searchCandidate(*prepared.source, format))
            prepared.made.push_back(std::move(*candidate));
    // The move is spelled out because returning a member of a local would copy it.
    return std::move(prepared.made);
}

// An original whose head cannot be read counts as 0. A decode need of 10 MB and a 2 MB file give
// 162 MB.
std::uint64_t candidateMemory(const platform::Files& files, const std::string& original) {
    const auto head = files.open(original).readAt(0, 256 * 1024);
    // The original, the shown picture and a resampled copy, and the encoder's own room.
    return head ? 16 * imaging::decodeMemoryOf(*head) + files.length(original).value_or(0) : 0;
}

std::optional<std::string> candidateTarget(const platform::Files& files, NextFormat format, const std::string& original,
                                           const std::string& dir) {
    std::string name = fileNamePart(convertedImageName(files, PassKind::Replace, original));
    // Only the last ending is swapped: photo.v2KS.jpg becomes photo.v2KS.webp.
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
    // The ending, letter case ignored, decides which stamp is looked for: photoKS.WEBP needs the
    // XMP packet, photoKS.jpg the check for converted files.
    const std::string extension = extensionPart(fileNamePart(path));
    const bool next = equalsNoCase(extension, "webp") || equalsNoCase(extension, "avif");
    return next ? isOwnNextFile(files, path) : isOwnConvertedFile(files, path);
}

} // namespace kestrim

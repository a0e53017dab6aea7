#include "imaging/ModernFormats.h"

#include "imaging/AvifCodec.h"
#include "imaging/GifFrameReader.h"
#include "imaging/ImageDecode.h"
#include "imaging/WebpCodec.h"

#include <climits>

namespace kestrim::imaging {
namespace {

// What libwebp's animation encoder holds per canvas pixel: four canvases of its own, the
// sub-frame candidates it tries, and the lossless encoder's working buffers (about five times
// the pixels it encodes).
constexpr std::uint64_t animationEncoderBytesPerPixel = 48;

// A format's quality steps, 0 the worst, as a binary search walks them.
struct QualityScale {
    int steps; // steps are 0 .. steps - 1
    int (*qualityOfStep)(int step);
    int (*encode)(const DecodedImage&, int quality, std::string&);
    int (*decode)(std::string_view, DecodedImage&, const DecodeLimits&);
};

const QualityScale& scaleOf(LossyFormat format) {
    // WebP's qualities are its steps; AVIF's differ only where they give another AV1 quantizer.
    static const QualityScale webp{101, [](int step) { return step; }, encodeLossyWebp, decodeWebp};
    static const QualityScale avif{64, [](int step) { return qualityOfAvifQuantizer(63 - step); }, encodeAvif,
                                   decodeAvif};
    return format == LossyFormat::Webp ? webp : avif;
}

struct Attempt {
    bool encoded = false;
    LossyCandidate candidate;
};

// `reference` is the photo's viewedLuma, made once for all the steps.
Attempt attempt(const DecodedImage& photo, const ViewedLuma& reference, const QualityScale& scale, int step) {
    Attempt a;
    a.candidate.quality = scale.qualityOfStep(step);
    ViewedLuma decodedLuma;
    {
        DecodedImage decoded;
        if (scale.encode(photo, a.candidate.quality, a.candidate.bytes) != 0 ||
            scale.decode(a.candidate.bytes, decoded, DecodeLimits{}) != 0)
            return a;
        if (decoded.width != photo.width || decoded.height != photo.height)
            decoded = {}; // compares as unlike as lumaSsim of two pictures of different sizes
        decodedLuma = viewedLuma(decoded);
    }
    a.encoded = true;
    a.candidate.ssim = lumaSsim(reference, decodedLuma);
    return a;
}

} // namespace

int losslessWebpOfGif(std::string_view gif, std::string& webp, const AnimationLimits& limits) {
    GifFrameReader frames(gif, limits);
    if (frames.status())
        return frames.status();
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(frames.width()) * static_cast<std::uint64_t>(frames.height());
    if (frames.width() > webpMaxSide || frames.height() > webpMaxSide ||
        frames.memoryBytes() + pixels * animationEncoderBytesPerPixel > limits.picture.maxPictureBytes)
        return errorTooLarge;
    LosslessWebpAnimation animation(frames.width(), frames.height(), frames.loopCount());
    while (frames.next())
        if (int status = animation.add(frames.canvas(), frames.delayMs()))
            return status;
    if (frames.status())
        return frames.status();
    return animation.finish(webp);
}

std::optional<LossyCandidate> findLossyCandidate(const DecodedImage& photo, LossyFormat format,
                                                 const CandidateGoal& goal) {
    const QualityScale& scale = scaleOf(format);
    const ViewedLuma reference = viewedLuma(photo);
    std::optional<LossyCandidate> best;
    int low = 0, high = scale.steps - 1;
    while (low <= high) {
        const int step = low + (high - low) / 2;
        Attempt a = attempt(photo, reference, scale, step);
        if (!a.encoded)
            return std::nullopt;
        if (a.candidate.ssim >= goal.minSsim) {
            best = std::move(a.candidate);
            high = step - 1;
            continue;
        }
        // Higher qualities only grow: once a miss is not smaller, no hit above it can be.
        if (goal.smallerThan != 0 && a.candidate.bytes.size() >= goal.smallerThan)
            return std::nullopt;
        low = step + 1;
    }
    if (best && goal.smallerThan != 0 && best->bytes.size() >= goal.smallerThan)
        return std::nullopt;
    return best;
}

int decodeAnyPicture(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits) {
    if (looksLikeWebp(bytes))
        return decodeWebp(bytes, image, limits);
    if (looksLikeAvif(bytes))
        return decodeAvif(bytes, image, limits);
    return decodeImageBytes(bytes, image, limits);
}

} // namespace kestrim::imaging

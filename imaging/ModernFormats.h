#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/AnimationLimits.h"
#include "imaging/ImagingEngine.h"
#include "imaging/Ssim.h"

// The candidates a page may offer beside a picture's JPEG or GIF in a <picture> element: WebP
// and AVIF. Bytes in, bytes out; nothing is kept between calls, so pictures may be worked on in
// parallel, each call on one thread. Decoders for the candidates are in WebpCodec.h and AvifCodec.h.
namespace kestrim::imaging {

// A lossless WebP of a whole GIF file: every frame as browsers show it, with its delay, the loop
// count and the transparency (a still GIF gives a still WebP). The GIF is refused
// (errorCorruptImage, errorTooLarge) as GifFrameReader refuses it, and errorTooLarge also when
// its canvas is over what WebP holds or what the encoder needs for it is over the limits.
int losslessWebpOfGif(std::string_view gif, std::string& webp, const AnimationLimits& limits = {});

enum class LossyFormat { Webp, Avif };

struct CandidateGoal {
    // The least luma SSIM to the original that the decoded candidate must keep.
    double minSsim = visiblyEqualSsim;
    // A candidate must be smaller than this many bytes (the file the page shows now); 0: any size.
    std::uint64_t smallerThan = 0;
};

struct LossyCandidate {
    std::string bytes;
    int quality = 0; // on the format's 0..100 scale (see encodeLossyWebp, avifQuantizerOf)
    double ssim = 0; // the luma SSIM of the decoded candidate to the original
};

// The lowest quality of the format whose candidate, decoded by the format's own decoder, keeps
// goal.minSsim: a binary search over the format's quality steps, about seven encodes of the
// picture. Nothing when no quality keeps it, when the candidate that does is not smaller than
// goal.smallerThan, or when the picture cannot be encoded in the format at all.
std::optional<LossyCandidate> findLossyCandidate(const DecodedImage& photo, LossyFormat format,
                                                 const CandidateGoal& goal = {});

// findLossyCandidate as work that other threads may help with: while run() searches on one thread,
// help() makes, on another, a step that the search may come to next, which the search then finds
// made; one helper at a time, as a step made ahead is as often not needed as needed. What run() gives is findLossyCandidate's whatever help it had, as every step of a format
// encodes the same bytes wherever it is made. The photo must outlive the search and every help.
class LossySearch {
  public:
    // `stepped`, when given, is called (on a helper's thread, no lock held) each time a help made
    // its step or the search started, as a helper may then be wanted again.
    LossySearch(const DecodedImage& photo, LossyFormat format, const CandidateGoal& goal,
                std::function<void()> stepped = {});
    ~LossySearch();
    LossySearch(const LossySearch&) = delete;
    LossySearch& operator=(const LossySearch&) = delete;

    std::optional<LossyCandidate> run();
    // A step is there for a helper to make now, and no other helper is making one.
    bool helpWanted() const;
    // Makes such a step, or nothing when there is none any more.
    void help();

    struct Shared; // what the search and its helpers share

  private:
    const DecodedImage& photo_;
    LossyFormat format_;
    CandidateGoal goal_;
    std::function<void()> stepped_;
    std::unique_ptr<Shared> shared_;
};

// Decodes a picture of any format a page may show: GIF (first frame), JPEG, WebP (an animation's
// first frame) or AVIF; the status as decodeImageBytes gives it.
int decodeAnyPicture(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits = {});

} // namespace kestrim::imaging

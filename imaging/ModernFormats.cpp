#include "imaging/ModernFormats.h"

#include "imaging/AvifCodec.h"
#include "imaging/GifFrameReader.h"
#include "imaging/ImageDecode.h"
#include "imaging/WebpCodec.h"

#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <set>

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
    return LossySearch(photo, format, goal).run();
}

// What the search and its helpers share, under `mutex`.
struct LossySearch::Shared {
    mutable std::mutex mutex;
    std::condition_variable made; // a helper's step is in `ready`
    ViewedLuma reference;         // the photo's, once `started`
    bool started = false, over = false;
    int low = 0, high = -1;        // the range the search has left, its middle in hand
    std::set<int> inHand;          // steps being made, by the search or a helper
    std::map<int, Attempt> ready;  // steps helpers made that the search has not taken yet
    std::map<int, double> ssimOf;  // of every step made so far, to guess where the search goes
    std::set<int> leftToSearch;    // steps a helper could not make: not tried ahead again
    bool helped = false;           // a helper is making a step: one is all a search takes

    // Whether the step hits the goal, as far as the steps made so far tell: the SSIM between the
    // nearest made steps on either side (the worst picture's 0 below all, 1 above all), in a line.
    bool guessHit(int step, int steps, double goal) const {
        auto above = ssimOf.lower_bound(step);
        if (above != ssimOf.end() && above->first == step)
            return above->second >= goal;
        using Point = std::pair<int, double>;
        const auto [x1, y1] = above == ssimOf.end() ? Point{steps, 1.0} : Point{*above};
        const auto [x0, y0] = above == ssimOf.begin() ? Point{-1, 0.0} : Point{*std::prev(above)};
        return y0 + (y1 - y0) * (step - x0) / (x1 - x0) >= goal;
    }

    // The step a helper should make: of the two the search goes to after its middle step, the one
    // guessed first; none when both are made or in hand.
    int stepToHelp(int steps, double goal) const {
        if (!started || over || low > high)
            return -1;
        const int middle = low + (high - low) / 2;
        const int onHit = middle - 1 >= low ? low + (middle - 1 - low) / 2 : -1;
        const int onMiss = middle + 1 <= high ? middle + 1 + (high - middle - 1) / 2 : -1;
        const bool hit = guessHit(middle, steps, goal);
        for (const int step : {hit ? onHit : onMiss, hit ? onMiss : onHit})
            if (step >= 0 && !inHand.count(step) && !ready.count(step) && !ssimOf.count(step) &&
                !leftToSearch.count(step))
                return step;
        return -1;
    }
};

namespace {

// Makes a step ahead of the search, `lock` held on entry and on return: the step is kept for the
// search unless it ended meanwhile. One that found no room, or that the encoder refused (as it
// does when memory runs short), is left to the search to make itself, as it would have alone.
void makeAhead(LossySearch::Shared& shared, std::unique_lock<std::mutex>& lock, const DecodedImage& photo,
               const QualityScale& scale, int step) {
    shared.inHand.insert(step);
    lock.unlock();
    Attempt a;
    bool made = true;
    try {
        a = attempt(photo, shared.reference, scale, step);
    } catch (const std::bad_alloc&) {
        made = false;
    }
    lock.lock();
    shared.inHand.erase(step);
    if (made && a.encoded) {
        shared.ssimOf[step] = a.candidate.ssim;
        if (!shared.over)
            shared.ready[step] = std::move(a);
    } else
        shared.leftToSearch.insert(step);
    shared.made.notify_all();
}

} // namespace

LossySearch::LossySearch(const DecodedImage& photo, LossyFormat format, const CandidateGoal& goal,
                         std::function<void()> stepped)
    : photo_(photo), format_(format), goal_(goal), stepped_(std::move(stepped)), shared_(std::make_unique<Shared>()) {}

LossySearch::~LossySearch() = default;

std::optional<LossyCandidate> LossySearch::run() {
    const QualityScale& scale = scaleOf(format_);
    Shared& shared = *shared_;
    {
        ViewedLuma reference = viewedLuma(photo_);
        const std::lock_guard lock(shared.mutex);
        shared.reference = std::move(reference);
        shared.started = true;
    }
    if (stepped_)
        stepped_();
    // Makes the step, or takes it from a helper (waiting for one that has it in hand).
    const auto obtain = [&](int low, int high, int step) {
        std::unique_lock lock(shared.mutex);
        shared.low = low;
        shared.high = high;
        lock.unlock();
        if (stepped_)
            stepped_(); // the steps worth helping with have moved
        lock.lock();
        // A step a helper has in hand: rather than wait for it, make one it may lead to.
        while (shared.inHand.count(step)) {
            const int ahead = shared.stepToHelp(scale.steps, goal_.minSsim);
            if (ahead < 0)
                shared.made.wait(lock);
            else
                makeAhead(shared, lock, photo_, scale, ahead);
        }
        if (const auto it = shared.ready.find(step); it != shared.ready.end()) {
            Attempt a = std::move(it->second);
            shared.ready.erase(it);
            return a;
        }
        shared.inHand.insert(step);
        lock.unlock();
        Attempt a = attempt(photo_, shared.reference, scale, step);
        lock.lock();
        shared.inHand.erase(step);
        if (a.encoded)
            shared.ssimOf[step] = a.candidate.ssim;
        return a;
    };
    const auto search = [&]() -> std::optional<LossyCandidate> {
        std::optional<LossyCandidate> best;
        int low = 0, high = scale.steps - 1;
        while (low <= high) {
            const int step = low + (high - low) / 2;
            Attempt a = obtain(low, high, step);
            if (!a.encoded)
                return std::nullopt;
            if (a.candidate.ssim >= goal_.minSsim) {
                best = std::move(a.candidate);
                high = step - 1;
                continue;
            }
            // Higher qualities only grow: once a miss is not smaller, no hit above it can be.
            if (goal_.smallerThan != 0 && a.candidate.bytes.size() >= goal_.smallerThan)
                return std::nullopt;
            low = step + 1;
        }
        if (best && goal_.smallerThan != 0 && best->bytes.size() >= goal_.smallerThan)
            return std::nullopt;
        return best;
    };
    const auto end = [&] {
        const std::lock_guard lock(shared.mutex);
        shared.over = true;
        shared.ready.clear();
    };
    try {
        std::optional<LossyCandidate> found = search();
        end();
        return found;
    } catch (...) {
        end();
        throw;
    }
}

bool LossySearch::helpWanted() const {
    const std::lock_guard lock(shared_->mutex);
    return !shared_->helped && shared_->stepToHelp(scaleOf(format_).steps, goal_.minSsim) >= 0;
}

void LossySearch::help() {
    const QualityScale& scale = scaleOf(format_);
    std::unique_lock lock(shared_->mutex);
    const int step = shared_->stepToHelp(scale.steps, goal_.minSsim);
    if (shared_->helped || step < 0)
        return;
    shared_->helped = true;
    makeAhead(*shared_, lock, photo_, scale, step);
    shared_->helped = false;
    lock.unlock();
    if (stepped_)
        stepped_();
}

int decodeAnyPicture(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits) {
    if (looksLikeWebp(bytes))
        return decodeWebp(bytes, image, limits);
    if (looksLikeAvif(bytes))
        return decodeAvif(bytes, image, limits);
    return decodeImageBytes(bytes, image, limits);
}

} // namespace kestrim::imaging

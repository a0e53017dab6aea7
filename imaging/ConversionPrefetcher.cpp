#include "imaging/ConversionPrefetcher.h"

#include "imaging/ImageDecode.h"
#include "imaging/JpegCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace kestrim::imaging {
namespace {

// What a load is matched on instead of keeping every file's bytes until its request is taken: the
// length and a 64-bit hash of the bytes decoded. A changed file that kept both would need a hash
// collision, which no edit of a picture comes near.
struct FileStamp {
    std::size_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const FileStamp&) const = default;
};

// A 64-bit hash of the bytes in the manner of xxHash64: four lanes of 8-byte words, so that the
// multiplications of one lane do not wait for another's. A run hashes every picture's file twice
// per load, once where it is decoded and once where it is taken, and this goes several times
// the speed of std::hash there. Only ever compared within the process.
std::uint64_t hashBytes(std::string_view bytes) {
    constexpr std::uint64_t p1 = 0x9E3779B185EBCA87ull, p2 = 0xC2B2AE3D27D4EB4Full, p3 = 0x165667B19E3779F9ull,
                            p4 = 0x85EBCA77C2B2AE63ull, p5 = 0x27D4EB2F165667C5ull;
    const auto word = [](const char* at) {
        std::uint64_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    const auto mix = [](std::uint64_t lane, std::uint64_t input) { return std::rotl(lane + input * p2, 31) * p1; };
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    std::uint64_t hash = p5;
    if (bytes.size() >= 32) {
        std::uint64_t lanes[4] = {p1 + p2, p2, 0, 0 - p1};
        for (; end - at >= 32; at += 32)
            for (int i = 0; i < 4; ++i)
                lanes[i] = mix(lanes[i], word(at + 8 * i));
        hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
        for (const std::uint64_t lane : lanes)
            hash = (hash ^ mix(0, lane)) * p1 + p4;
    }
    hash += bytes.size();
    for (; end - at >= 8; at += 8)
        hash = std::rotl(hash ^ mix(0, word(at)), 27) * p1 + p4;
    for (; at < end; ++at)
        hash = std::rotl(hash ^ (static_cast<std::uint64_t>(static_cast<unsigned char>(*at)) * p5), 11) * p1;
    hash ^= hash >> 33;
    hash *= p2;
    hash ^= hash >> 29;
    hash *= p3;
    return hash ^ (hash >> 32);
}

FileStamp stampOf(std::string_view bytes) { return {bytes.size(), hashBytes(bytes)}; }

std::uint64_t sizeOf(const std::shared_ptr<const JpegBytes>& encoded) { return encoded ? encoded->view().size() : 0; }

} // namespace

struct ConversionPrefetcher::Job {
    PrefetchRequest request;
    bool started = false;  // taken up by a worker, by the caller, or by an earlier request of its path
    bool decoded = false;  // status and stamp are final
    bool finished = false; // encoded is final too
    bool released = false; // given up or superseded: results dropped, none kept from now on
    bool keptAhead = false; // its encoding was made ahead by an earlier request and counts in kept_
    std::optional<std::size_t> sharedFrom; // the earlier request whose decode serves this one
    std::uint64_t charged = 0; // bytes of results counted against the budget
    std::uint64_t inWork = 0;  // bytes of its decode counted against the budget while it runs
    bool costKnown = false;    // its file has been read and its decode's cost worked out
    std::optional<FileStamp> stamp; // of the bytes decoded; nullopt when the file could not be read
    int status = 0;
    std::shared_ptr<const JpegBytes> encoded;
};

ConversionPrefetcher::ConversionPrefetcher(std::vector<PrefetchRequest> requests, unsigned workers,
                                           std::uint64_t lookaheadBytes, std::uint64_t stripBytes)
    : budget_(lookaheadBytes), stripBytes_(stripBytes) {
    jobs_.reserve(requests.size());
    for (auto& request : requests)
        jobs_.push_back(Job{std::move(request)});
    workers = static_cast<unsigned>(std::min<std::size_t>(workers, jobs_.size()));
    for (unsigned i = 0; i < workers; ++i)
        workers_.emplace_back([this] { work(); });
}

ConversionPrefetcher::~ConversionPrefetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

std::uint64_t ConversionPrefetcher::peakHeldBytes() {
    std::lock_guard lock(mutex_);
    return peak_;
}

// Starting reads the file before its cost is known, so nothing starts while the budget is full.
std::optional<std::size_t> ConversionPrefetcher::nextRunnable() const {
    const std::uint64_t ahead = held_ - kept_ + inWork_;
    if (ahead >= budget_ && ahead > 0)
        return std::nullopt;
    for (std::size_t i = taken_; i < jobs_.size(); ++i)
        if (!jobs_[i].started && !jobs_[i].released)
            return i;
    return std::nullopt;
}

// A request ahead also waits while an earlier one has been started and is still reading its file:
// that one may be the awaited picture, let through whatever its size, and the two together would
// hold more than the budget allows.
bool ConversionPrefetcher::mayStart(const Job& job, std::uint64_t cost) const {
    const bool awaited = current_ && &jobs_[*current_] == &job;
    if (stopping_ || job.released || awaited)
        return true;
    for (std::size_t i = std::min(taken_, current_.value_or(taken_)); i < jobs_.size() && &jobs_[i] != &job; ++i)
        if (jobs_[i].started && !jobs_[i].sharedFrom && !jobs_[i].costKnown && !jobs_[i].released)
            return false;
    const std::uint64_t ahead = held_ - kept_ + inWork_;
    return ahead == 0 || ahead + cost <= budget_;
}

void ConversionPrefetcher::charge(Job& job, std::uint64_t bytes) {
    held_ = held_ - job.charged + bytes;
    if (job.keptAhead)
        kept_ = kept_ - job.charged + bytes;
    job.charged = bytes;
    peak_ = std::max(peak_, held_ + inWork_);
    changed_.notify_all();
}

void ConversionPrefetcher::setInWork(std::uint64_t bytes, std::uint64_t& mine) {
    inWork_ = inWork_ - mine + bytes;
    mine = bytes;
    peak_ = std::max(peak_, held_ + inWork_);
    changed_.notify_all();
}

void ConversionPrefetcher::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        std::optional<std::size_t> next;
        changed_.wait(lock, [&] { return stopping_ || (next = nextRunnable()); });
        if (stopping_)
            return;
        runGuarded(*next, lock);
    }
}

// Memory running out, or the like, ends the request's work: the engine's caller does that image
// itself (and meets the failure where it can say so), and the later requests of its path go back
// to being done in their turn.
bool ConversionPrefetcher::runGuarded(std::size_t index, std::unique_lock<std::mutex>& lock) {
    try {
        run(index, lock);
        return true;
    } catch (...) {
        if (!lock.owns_lock())
            lock.lock();
        Job& job = jobs_[index];
        setInWork(0, job.inWork);
        job.decoded = job.finished = true;
        release(job);
        unclaimLaterRequests(index);
        return false;
    }
}

void ConversionPrefetcher::claimLaterRequests(std::size_t index) {
    for (std::size_t i = index + 1; i < jobs_.size(); ++i) {
        Job& later = jobs_[i];
        if (!later.started && !later.released && later.request.path == jobs_[index].request.path) {
            later.started = true;
            later.sharedFrom = index;
        }
    }
}

void ConversionPrefetcher::unclaimLaterRequests(std::size_t index) {
    for (std::size_t i = index + 1; i < jobs_.size(); ++i) {
        Job& later = jobs_[i];
        if (later.sharedFrom == index && !later.decoded) {
            later.started = false;
            later.sharedFrom.reset();
        }
    }
    changed_.notify_all();
}

// Reads, decodes and (when asked) encodes one request, then encodes the later requests of its
// path from the same pixels. The lock is let go around the work; the request's fields are only
// read or written under the lock, and its path never changes. The decode waits until its memory,
// read from the header, fits the look-ahead budget.
void ConversionPrefetcher::run(std::size_t index, std::unique_lock<std::mutex>& lock) {
    Job& job = jobs_[index];
    job.started = true;
    lock.unlock();
    auto bytes = readImageFile(job.request.path);
    const std::uint64_t cost = bytes ? bytes->size() + decodeMemoryOf(*bytes) : 0;
    const bool inStrips = bytes && convertsInStrips(*bytes, stripBytes_);
    lock.lock();
    job.costKnown = true;
    changed_.notify_all();
    if (!inStrips)
        claimLaterRequests(index);
    changed_.wait(lock, [&] { return mayStart(job, cost); });
    if (stopping_ || job.released) {
        job.decoded = job.finished = true;
        unclaimLaterRequests(index);
        return;
    }
    setInWork(cost, job.inWork);
    lock.unlock();
    if (inStrips) {
        runInStrips(job, *bytes, lock);
        return;
    }
    auto image = std::make_unique<DecodedImage>();
    const int status = bytes ? decodeImageBytes(*bytes, *image) : errorFileNotFound;
    const std::optional<FileStamp> stamp = bytes ? std::optional(stampOf(*bytes)) : std::nullopt;
    bytes.reset();
    lock.lock();
    setInWork(status == 0 ? image->rgb.size() : 0, job.inWork);
    job.status = status;
    job.stamp = stamp;
    job.decoded = true;
    const bool encode = status == 0 && job.request.qualityFactor && !job.released && !stopping_;
    job.finished = !encode;
    changed_.notify_all();
    if (encode) {
        lock.unlock();
        auto encoded = std::make_shared<JpegBytes>();
        const bool ok = encodeJpeg(*image, jpegQualityForFactor(*job.request.qualityFactor), *encoded) == 0;
        lock.lock();
        job.finished = true;
        if (ok && !job.released) {
            job.encoded = std::move(encoded);
            charge(job, sizeOf(job.encoded));
        }
        changed_.notify_all();
    }
    encodeLaterRequests(index, *image, lock);
    image.reset();
    setInWork(0, job.inWork);
}

// A picture too large to hold whole: decoded strip by strip for its own request alone, each strip
// encoded as it comes.
void ConversionPrefetcher::runInStrips(Job& job, std::string_view bytes, std::unique_lock<std::mutex>& lock) {
    const std::optional<int> factor = job.request.qualityFactor;
    auto encoded = std::make_shared<JpegBytes>();
    bool made = false;
    const int status = transcodeJpeg(bytes, factor ? std::optional(jpegQualityForFactor(*factor)) : std::nullopt,
                                     *encoded, made);
    const FileStamp stamp = stampOf(bytes);
    lock.lock();
    job.status = status;
    job.stamp = stamp;
    job.decoded = job.finished = true;
    if (made && !job.released) {
        job.encoded = std::move(encoded);
        charge(job, sizeOf(job.encoded));
    }
    setInWork(0, job.inWork);
}

// The later requests of the path get the status and stamp of this decode and, when they are to be
// saved, their encodings. One that cannot be kept within half the budget (or when the decode
// failed to read the file) goes back to being done in its turn.
void ConversionPrefetcher::encodeLaterRequests(std::size_t index, const DecodedImage& image,
                                               std::unique_lock<std::mutex>& lock) {
    std::map<int, std::shared_ptr<const JpegBytes>> made; // by factor
    if (jobs_[index].encoded)
        made[*jobs_[index].request.qualityFactor] = jobs_[index].encoded;
    for (std::size_t i = index + 1; i < jobs_.size(); ++i) {
        if (jobs_[i].sharedFrom != index || jobs_[i].decoded)
            continue;
        const Job& source = jobs_[index];
        if (stopping_ || !source.stamp) {
            unclaimLaterRequests(index);
            return;
        }
        std::shared_ptr<const JpegBytes> encoded;
        const std::optional<int> factor = jobs_[i].request.qualityFactor;
        if (source.status == 0 && factor && !jobs_[i].released) {
            encoded = made[*factor];
            if (!encoded) {
                lock.unlock();
                auto fresh = std::make_shared<JpegBytes>();
                const bool ok = encodeJpeg(image, jpegQualityForFactor(*factor), *fresh) == 0;
                lock.lock();
                encoded = made[*factor] = ok ? std::move(fresh) : nullptr;
            }
        }
        Job& later = jobs_[i]; // the vector never grows, so the reference stays good
        const bool awaited = current_ == i;
        if (encoded && !later.released && !awaited && kept_ + sizeOf(encoded) > budget_ / 2) {
            later.started = false;
            later.sharedFrom.reset();
            changed_.notify_all();
            continue;
        }
        later.status = source.status;
        later.stamp = source.stamp;
        if (!later.released) {
            later.keptAhead = !awaited && i >= taken_;
            later.encoded = std::move(encoded);
            charge(later, sizeOf(later.encoded));
        }
        later.decoded = later.finished = true;
        changed_.notify_all();
    }
}

void ConversionPrefetcher::release(Job& job) {
    job.released = true;
    job.encoded.reset();
    charge(job, 0);
    job.keptAhead = false;
}

std::optional<int> ConversionPrefetcher::takeLoad(const std::string& path, std::string_view fileBytes) {
    std::unique_lock lock(mutex_);
    const auto match = std::find_if(jobs_.begin() + static_cast<std::ptrdiff_t>(taken_), jobs_.end(),
                                    [&](const Job& job) { return job.request.path == path; });
    if (match == jobs_.end())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(match - jobs_.begin());
    if (current_)
        release(jobs_[*current_]);
    for (std::size_t i = taken_; i < index; ++i)
        release(jobs_[i]);
    taken_ = index + 1;
    current_ = index;
    Job& job = *match;
    if (job.keptAhead) {
        kept_ -= job.charged;
        job.keptAhead = false;
    }
    changed_.notify_all(); // the lookahead window moved on
    while (!job.decoded) {
        if (!job.started) {
            if (!runGuarded(index, lock))
                return std::nullopt;
            continue;
        }
        changed_.wait(lock, [&] { return job.decoded || !job.started; });
    }
    if (!job.stamp || *job.stamp != stampOf(fileBytes)) {
        release(job); // the file changed since: the caller decodes what it read
        return std::nullopt;
    }
    return job.status;
}

std::shared_ptr<const JpegBytes> ConversionPrefetcher::encodedForLastLoad(int qualityFactor) {
    std::unique_lock lock(mutex_);
    if (!current_)
        return nullptr;
    Job& job = jobs_[*current_];
    if (job.released || job.status != 0 || job.request.qualityFactor != qualityFactor)
        return nullptr;
    changed_.wait(lock, [&] { return job.finished; });
    return job.encoded;
}

} // namespace kestrim::imaging

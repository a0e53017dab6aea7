#include "imaging/ConversionPrefetcher.h"

#include "imaging/FileBytes.h"
#include "imaging/ImageDecode.h"
#include "imaging/JpegCodec.h"

#include <algorithm>
#include <map>

namespace kestrim::imaging {
namespace {

// Of a large file, as much is read before its work may start: headers, metadata and colour tables
// nearly always fit. One whose header runs longer is read whole at once.
constexpr std::size_t headerPrefixBytes = 256 * 1024;

// The file of a request as far as it is read before its work may start (a large file's start, so
// that a picture waiting for room in the budget does not hold its file meanwhile), and what the
// work will hold: its file and its decode.
struct FirstLook {
    std::optional<std::string> bytes; // the whole file, or only its start when `partial`
    bool partial = false;
    std::uint64_t cost = 0;
};

FirstLook firstLook(const platform::Files& files, const std::string& path) {
    FirstLook look;
    const auto length = files.length(path);
    if (!length)
        return look;
    if (*length > largeFileBytes) {
        look.bytes = readFilePrefix(files, path, headerPrefixBytes);
        const std::uint64_t memory = look.bytes ? decodeMemoryOf(*look.bytes) : 0;
        if (memory > 0) {
            look.partial = true;
            look.cost = *length + memory;
            return look;
        }
    }
    look.bytes = readFilePrefix(files, path, static_cast<std::size_t>(*length));
    look.cost = look.bytes ? look.bytes->size() + decodeMemoryOf(*look.bytes) : 0;
    return look;
}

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

ConversionPrefetcher::ConversionPrefetcher(const platform::Files& files, std::vector<PrefetchRequest> requests,
                                           unsigned workers, std::uint64_t lookaheadBytes, std::uint64_t stripBytes)
    : files_(files), budget_(lookaheadBytes), stripBytes_(stripBytes) {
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
    // Claimed before the file is read, so that no other worker takes up a later request of the
    // same picture meanwhile and decodes it a second time.
    claimLaterRequests(index);
    lock.unlock();
    FirstLook look = firstLook(files_, job.request.path);
    bool inStrips = look.bytes && convertsInStrips(*look.bytes, stripBytes_);
    lock.lock();
    job.costKnown = true;
    changed_.notify_all();
    if (inStrips)
        unclaimLaterRequests(index);
    changed_.wait(lock, [&] { return mayStart(job, look.cost); });
    if (stopping_ || job.released) {
        job.decoded = job.finished = true;
        unclaimLaterRequests(index);
        return;
    }
    setInWork(look.cost, job.inWork);
    lock.unlock();
    auto& bytes = look.bytes;
    if (look.partial) {
        bytes = readImageFile(files_, job.request.path);
        // The file may have changed since its start was read: what is done follows what it holds now.
        const bool nowInStrips = bytes && convertsInStrips(*bytes, stripBytes_);
        if (nowInStrips && !inStrips) {
            lock.lock();
            unclaimLaterRequests(index);
            lock.unlock();
        }
        inStrips = nowInStrips;
    }
    if (inStrips) {
        runInStrips(job, std::move(*bytes), lock);
        return;
    }
    auto image = std::make_unique<DecodedImage>();
    const int status = bytes ? decodeImageBytes(*bytes, *image) : errorFileNotFound;
    const std::optional<FileStamp> stamp = bytes ? std::optional(fileStampOf(*bytes)) : std::nullopt;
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
// encoded as it comes. Its file is let go before the request counts as decoded, so that a caller
// waiting for it does not hold the file beside this copy.
void ConversionPrefetcher::runInStrips(Job& job, std::string bytes, std::unique_lock<std::mutex>& lock) {
    const std::optional<int> factor = job.request.qualityFactor;
    auto encoded = std::make_shared<JpegBytes>();
    bool made = false;
    const int status = transcodeJpeg(bytes, factor ? std::optional(jpegQualityForFactor(*factor)) : std::nullopt,
                                     *encoded, made);
    const FileStamp stamp = fileStampOf(bytes);
    std::string().swap(bytes);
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

std::optional<int> ConversionPrefetcher::takeLoad(const std::string& path, const FileStamp& fileStamp) {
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
    if (!job.stamp || *job.stamp != fileStamp) {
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

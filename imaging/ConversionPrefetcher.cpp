#include "imaging/ConversionPrefetcher.h"

#include "imaging/ImageDecode.h"
#include "imaging/JpegCodec.h"

#include <algorithm>
#include <atomic>

namespace kestrim::imaging {

struct ConversionPrefetcher::Job {
    PrefetchRequest request;
    bool started = false;
    bool decoded = false;  // status, fileBytes and image are final
    bool finished = false; // encoded is final too
    bool released = false; // given up or superseded: results dropped, none kept from now on
    std::uint64_t charged = 0; // bytes counted against the look-ahead budget
    std::optional<std::string> fileBytes;
    int status = 0;
    std::shared_ptr<const DecodedImage> image;
    std::shared_ptr<const JpegBytes> encoded;
};

ConversionPrefetcher::ConversionPrefetcher(std::vector<PrefetchRequest> requests, unsigned workers,
                                           std::uint64_t lookaheadBytes)
    : budget_(lookaheadBytes) {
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
    if (held_ >= budget_ && held_ > 0)
        return std::nullopt;
    for (std::size_t i = taken_; i < jobs_.size(); ++i)
        if (!jobs_[i].started && !jobs_[i].released)
            return i;
    return std::nullopt;
}

bool ConversionPrefetcher::mayStart(const Job& job, std::uint64_t cost) const {
    const bool awaited = current_ && &jobs_[*current_] == &job;
    return stopping_ || job.released || awaited || held_ == 0 || held_ + cost <= budget_;
}

void ConversionPrefetcher::charge(Job& job, std::uint64_t bytes) {
    held_ = held_ - job.charged + bytes;
    job.charged = bytes;
    peak_ = std::max(peak_, held_);
    changed_.notify_all();
}

void ConversionPrefetcher::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        std::optional<std::size_t> next;
        changed_.wait(lock, [&] { return stopping_ || (next = nextRunnable()); });
        if (stopping_)
            return;
        Job& job = jobs_[*next];
        try {
            run(job, lock);
        } catch (...) {
            // Memory ran out, or the like: the engine's caller does this image itself (and meets
            // the failure where it can say so).
            if (!lock.owns_lock())
                lock.lock();
            job.decoded = job.finished = true;
            release(job);
            changed_.notify_all();
        }
    }
}

// Reads, decodes and (when asked) encodes one request with the lock let go around the work.
// The request's fields are only read or written under the lock; its path never changes.
// The decode waits until its memory, read from the header, fits the look-ahead budget.
void ConversionPrefetcher::run(Job& job, std::unique_lock<std::mutex>& lock) {
    job.started = true;
    lock.unlock();
    auto bytes = readImageFile(job.request.path);
    const std::uint64_t cost = bytes ? bytes->size() + decodeMemoryOf(*bytes) : 0;
    lock.lock();
    changed_.wait(lock, [&] { return mayStart(job, cost); });
    if (stopping_ || job.released) {
        job.decoded = job.finished = true;
        changed_.notify_all();
        return;
    }
    charge(job, cost);
    lock.unlock();
    auto image = std::make_shared<DecodedImage>();
    const int status = bytes ? decodeImageBytes(*bytes, *image) : errorFileNotFound;
    const bool encode = status == 0 && job.request.qualityFactor;
    lock.lock();
    job.decoded = true;
    job.finished = !encode;
    if (!job.released) {
        job.fileBytes = std::move(bytes);
        job.status = status;
        if (status == 0)
            job.image = image;
        charge(job, (job.fileBytes ? job.fileBytes->size() : 0) + (job.image ? job.image->rgb.size() : 0));
    }
    changed_.notify_all();
    if (!encode || job.released)
        return;
    lock.unlock();
    auto encoded = std::make_shared<JpegBytes>();
    const bool ok = encodeJpeg(*image, jpegQualityForFactor(*job.request.qualityFactor), *encoded) == 0;
    image.reset();
    lock.lock();
    job.finished = true;
    if (ok && !job.released) {
        job.encoded = std::move(encoded);
        charge(job, job.charged + job.encoded->view().size());
    }
    changed_.notify_all();
}

void ConversionPrefetcher::release(Job& job) {
    job.released = true;
    job.fileBytes.reset();
    job.image.reset();
    job.encoded.reset();
    charge(job, 0);
}

std::optional<PrefetchedLoad> ConversionPrefetcher::takeLoad(const std::string& path, std::string_view fileBytes) {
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
    changed_.notify_all(); // the lookahead window moved on
    Job& job = *match;
    if (!job.started)
        run(job, lock);
    changed_.wait(lock, [&] { return job.decoded; });
    if (!job.fileBytes || *job.fileBytes != fileBytes) {
        release(job); // the file changed since: the caller decodes what it read
        return std::nullopt;
    }
    charge(job, job.charged - job.fileBytes->size());
    job.fileBytes.reset();
    return PrefetchedLoad{job.status, job.image};
}

std::shared_ptr<const JpegBytes> ConversionPrefetcher::encodedFor(const DecodedImage* image, int qualityFactor) {
    std::unique_lock lock(mutex_);
    if (!current_ || !image)
        return nullptr;
    Job& job = jobs_[*current_];
    if (job.image.get() != image || job.request.qualityFactor != qualityFactor)
        return nullptr;
    changed_.wait(lock, [&] { return job.finished; });
    return job.encoded;
}

} // namespace kestrim::imaging

#include "imaging/ConversionPrefetcher.h"

#include "imaging/BufferReuse.h"
#include "imaging/ImageDecode.h"
#include "imaging/JpegCodec.h"

#include <algorithm>
#include <atomic>

namespace kestrim::imaging {
namespace {

constexpr int hardwareWorkers = -1;
std::atomic<int> chosenWorkers{hardwareWorkers};

} // namespace

struct ConversionPrefetcher::Job {
    PrefetchRequest request;
    bool started = false;
    bool decoded = false;  // status, fileBytes and image are final
    bool finished = false; // encoded is final too
    bool released = false; // given up or superseded: results dropped, none kept from now on
    std::optional<std::string> fileBytes;
    int status = 0;
    std::shared_ptr<const DecodedImage> image;
    std::shared_ptr<const JpegBytes> encoded;
};

ConversionPrefetcher::ConversionPrefetcher(std::vector<PrefetchRequest> requests, unsigned workers,
                                           std::size_t lookahead)
    : lookahead_(std::max<std::size_t>(lookahead, 1)) {
    reuseImageBuffers();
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

unsigned ConversionPrefetcher::workerCount() {
    const int chosen = chosenWorkers.load();
    if (chosen != hardwareWorkers)
        return static_cast<unsigned>(chosen);
    return std::max(1u, std::thread::hardware_concurrency());
}

void ConversionPrefetcher::setWorkerCount(std::optional<unsigned> count) {
    chosenWorkers.store(count ? static_cast<int>(*count) : hardwareWorkers);
}

std::optional<std::size_t> ConversionPrefetcher::nextRunnable() const {
    const std::size_t end = std::min(jobs_.size(), taken_ + lookahead_);
    for (std::size_t i = taken_; i < end; ++i)
        if (!jobs_[i].started && !jobs_[i].released)
            return i;
    return std::nullopt;
}

void ConversionPrefetcher::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        std::optional<std::size_t> next;
        changed_.wait(lock, [&] { return stopping_ || (next = nextRunnable()); });
        if (stopping_)
            return;
        run(jobs_[*next], lock);
    }
}

// Reads, decodes and (when asked) encodes one request with the lock let go around the work.
// The request's fields are only read or written under the lock; its path never changes.
void ConversionPrefetcher::run(Job& job, std::unique_lock<std::mutex>& lock) {
    job.started = true;
    lock.unlock();
    auto bytes = readImageFile(job.request.path);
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
    if (ok && !job.released)
        job.encoded = std::move(encoded);
    changed_.notify_all();
}

void ConversionPrefetcher::release(Job& job) {
    job.released = true;
    job.fileBytes.reset();
    job.image.reset();
    job.encoded.reset();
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

#pragma once
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "imaging/ImagingEngine.h"

namespace kestrim::imaging {

class JpegBytes;

// The look-ahead budget of a run: with the picture in hand (up to DecodeLimits::maxPictureBytes)
// a run holds at most about twice this in pictures.
inline constexpr std::uint64_t runLookaheadBytes = 256ull << 20;

// One image that the engine will be asked to load, in the order of the asking. With a factor, the
// engine will then save it as a JPEG at that factor, so the encoding is done ahead too.
struct PrefetchRequest {
    std::string path;
    std::optional<int> qualityFactor;
};

// The outcome of a load done ahead: LoadFile's status and, on success, the image.
struct PrefetchedLoad {
    int status = 0;
    std::shared_ptr<const DecodedImage> image;
};

// Decodes and encodes announced images on worker threads while the engine's caller does the rest
// of its work. It only ever supplies what the engine would have computed itself from the same
// bytes: a load is matched on the path and on the file's bytes read at the time of the load (so a
// file changed after its prefetch is decoded afresh), and a save on the very image handed out and
// its factor. Anything unmatched falls back to the engine's own work, so a wasted or stale
// prefetch costs time and never changes a result.
//
// Memory is bounded in bytes: a worker starts decoding only while the results held ahead (file
// bytes, pixels, encodings, and the decode memory of the pictures in work as their headers give
// it) fit in `lookaheadBytes` with the new picture's. The picture the caller waits for, or one
// when nothing is held, is always let through, so a picture larger than the budget still comes in
// its turn. A request's results are let go as soon as a later request is taken.
class ConversionPrefetcher {
public:
    ConversionPrefetcher(std::vector<PrefetchRequest> requests, unsigned workers, std::uint64_t lookaheadBytes);
    // Stops the workers (the ones busy finish their image first) and drops every result.
    ~ConversionPrefetcher();
    ConversionPrefetcher(const ConversionPrefetcher&) = delete;
    ConversionPrefetcher& operator=(const ConversionPrefetcher&) = delete;

    // The next request for `path` at or after the last one taken, once decoded; the requests
    // skipped on the way are given up. nullopt when no such request lies ahead or its file held
    // other bytes than `fileBytes` (the file as the caller has just read it).
    std::optional<PrefetchedLoad> takeLoad(const std::string& path, std::string_view fileBytes);

    // The encoding of `image`, when it is the image of the request taken last and that request was
    // encoded at `qualityFactor` without error; waits for the encoding. nullptr otherwise.
    std::shared_ptr<const JpegBytes> encodedFor(const DecodedImage* image, int qualityFactor);

    // The most bytes the look-ahead ever held at once.
    std::uint64_t peakHeldBytes();

private:
    struct Job;
    void work();
    std::optional<std::size_t> nextRunnable() const;
    void run(Job& job, std::unique_lock<std::mutex>& lock);
    void release(Job& job);
    bool mayStart(const Job& job, std::uint64_t cost) const;
    void charge(Job& job, std::uint64_t bytes);

    std::vector<Job> jobs_;
    std::size_t taken_ = 0; // requests before this index are given up or handed out
    std::optional<std::size_t> current_; // the request handed out last
    std::uint64_t budget_;
    std::uint64_t held_ = 0;
    std::uint64_t peak_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};

} // namespace kestrim::imaging

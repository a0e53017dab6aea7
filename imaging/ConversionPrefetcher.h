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

#include "imaging/FileStamp.h"
#include "imaging/ImagingEngine.h"
#include "platform/Files.h"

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

// Decodes and encodes announced images on worker threads while the engine's caller does the rest
// of its work. It only ever supplies what the engine would have computed itself from the same
// bytes: a load is matched on the path and on the file's bytes read at the time of the load (so a
// file changed after its prefetch is decoded afresh), and a save on the request taken last and its
// factor. Anything unmatched falls back to the engine's own work, so a wasted or stale prefetch
// costs time and never changes a result.
//
// A picture is decoded once for all its requests (unless it is converted strip by strip): the decode of a request also makes the
// encodings of the later requests of the same path (the later pass of a run), which are kept
// until asked for, within half the budget; past that a later request is decoded again in its turn.
// The pixels are let go as soon as the encodings are made: the engine holds the file and decodes
// it again only if someone asks for the pixels themselves.
//
// Memory is bounded in bytes: a worker starts decoding only while the pictures in work (their
// file bytes and decode memory as their headers give it) and the encodings held ahead fit in
// `lookaheadBytes` with the new picture's. The picture the caller waits for, or one when nothing
// is held, is always let through, so a picture larger than the budget still comes in its turn. A
// request's results are let go as soon as a later request is taken. With no workers, the
// caller's thread does each request's work when it asks, and later requests still share it.
class ConversionPrefetcher {
public:
    // JPEG pictures whose pixels take more than `stripBytes` are converted strip by strip for each
    // request (see stripConversionBytes) instead of decoded once for all the requests of the path.
    // The files are read on the worker threads.
    ConversionPrefetcher(const platform::Files& files, std::vector<PrefetchRequest> requests, unsigned workers,
                         std::uint64_t lookaheadBytes, std::uint64_t stripBytes = stripConversionBytes);
    // Stops the workers (the ones busy finish their image first) and drops every result.
    ~ConversionPrefetcher();
    ConversionPrefetcher(const ConversionPrefetcher&) = delete;
    ConversionPrefetcher& operator=(const ConversionPrefetcher&) = delete;

    // LoadFile's status for the next request for `path` at or after the last one taken; the
    // requests skipped on the way are given up. nullopt when no such request lies ahead or its file
    // held other bytes than the caller has just read (`fileStamp`): the stamps are those of the
    // bytes each side read, so a file changed after its prefetch is decoded afresh.
    std::optional<int> takeLoad(const std::string& path, const FileStamp& fileStamp);

    // The encoding made for the request taken last, when it was loaded without error and encoded
    // at `qualityFactor`; waits for the encoding. nullptr otherwise.
    std::shared_ptr<const JpegBytes> encodedForLastLoad(int qualityFactor);

    // The most bytes the look-ahead ever held at once.
    std::uint64_t peakHeldBytes();

private:
    struct Job;
    void work();
    std::optional<std::size_t> nextRunnable() const;
    bool runGuarded(std::size_t index, std::unique_lock<std::mutex>& lock);
    void run(std::size_t index, std::unique_lock<std::mutex>& lock);
    void runInStrips(Job& job, std::string bytes, std::unique_lock<std::mutex>& lock);
    void claimLaterRequests(std::size_t index);
    void unclaimLaterRequests(std::size_t index);
    void encodeLaterRequests(std::size_t index, const DecodedImage& image, std::unique_lock<std::mutex>& lock);
    void release(Job& job);
    bool mayStart(const Job& job, std::uint64_t cost) const;
    void charge(Job& job, std::uint64_t bytes);
    void setInWork(std::uint64_t bytes, std::uint64_t& mine);

    const platform::Files& files_;
    std::vector<Job> jobs_;
    std::size_t taken_ = 0; // requests before this index are given up or handed out
    std::optional<std::size_t> current_; // the request handed out last
    std::uint64_t budget_;
    std::uint64_t stripBytes_;
    std::uint64_t held_ = 0;   // results of requests: encodings
    std::uint64_t kept_ = 0;   // the part of held_ made for requests of a later pass
    std::uint64_t inWork_ = 0; // files and decode memory of the pictures being worked on
    std::uint64_t peak_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};

} // namespace kestrim::imaging

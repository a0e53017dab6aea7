#include "run/RunGuards.h"

#include "imaging/GifBlockReader.h"
#include "imaging/GifProbe.h"
#include "rewrite/ImageNaming.h"

namespace kestrim {

namespace {

// What the file holds that a JPEG would spoil: one read of its start for both.
std::optional<PassOverReason> gifPassOverReason(imaging::GifBlockReader& gif) {
    if (!imaging::probeGifTransparency(gif).empty())
        return PassOverReason::Transparent;
    gif.rewind();
    if (imaging::isAnimatedGif(gif))
        return PassOverReason::Animated;
    return std::nullopt;
}

} // namespace

std::optional<PassOverReason> passOverReason(const platform::Files& files, const std::string& path) {
    if (isEarlierRunFile(files, path))
        return PassOverReason::EarlierRun;
    imaging::GifBlockReader gif(files, path);
    return gifPassOverReason(gif);
}

// Whether a file is an earlier run's depends on the files beside it, which the run itself adds
// to, so that is asked every time; only what the file holds is kept.
std::optional<PassOverReason> PassOverChecks::reasonFor(const std::string& path) {
    if (isEarlierRunFile(files_, path))
        return PassOverReason::EarlierRun;
    imaging::GifBlockReader gif(files_, path);
    if (!gif.file().isOpen())
        return gifPassOverReason(gif);
    std::string stamp = gif.file().stamp();
    const auto known = answers_.find(path);
    if (known != answers_.end() && known->second.stamp == stamp)
        return known->second.reason;
    const auto reason = gifPassOverReason(gif);
    answers_.insert_or_assign(path, Answer{std::move(stamp), reason});
    return reason;
}

} // namespace kestrim

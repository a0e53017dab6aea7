/*
 * Decides which pictures a run leaves alone and whether the run may start at all. The picture
 * checks ask about earlier runs first and open the file as a GIF only after that, with the answers
 * kept per path and stamp. The start checks return true to go on; on false they have already shown
 * a message, so the caller only has to stop. Locks are handed back through the caller's pointer.
 */
#include "ui/RunGuards.h"

#include "imaging/GifBlockReader.h"
#include "imaging/GifProbe.h"
#include "platform/HostPath.h"
#include "platform/RunLock.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/Placement.h"
#include "rewrite/SaveDirCheck.h"
#include "rewrite/TreePaths.h"
#include "ui/MainWindowModel.h"

namespace kestrim {

namespace {

// What the file holds that a JPEG would spoil: one read of its start for both.
std::optional<PassOverReason> gifPassOverReason(imaging::GifBlockReader& gif) {
    // Transparency is asked first, so a GIF that is both transparent and animated is reported as
    // Transparent.
    if (!imaging::probeGifTransparency(gif).empty())
        return PassOverReason::Transparent;
    // The first probe has read on from the start, and the animation test needs the blocks from the
    // beginning again.
    gif.rewind();
    if (imaging::isAnimatedGif(gif))
        return PassOverReason::Animated;
    return std::nullopt;
}

} // namespace

std::optional<PassOverReason> passOverReason(const std::string& path) {
    if (isEarlierRunFile(path))
        return PassOverReason::EarlierRun;
    imaging::GifBlockReader gif(path);
    return gifPassOverReason(gif);
}

// Whether a file is an earlier run's depends on the files beside it, which the run itself adds
// to, so that is asked every time; only what the file holds is kept.
std::optional<PassOverReason> PassOverChecks::reasonFor(const std::string& path) {
    if (isEarlierRunFile(path))
        return PassOverReason::EarlierRun;
    imaging::GifBlockReader gif(path);
    // A file that cannot be opened has no stamp to compare, so its answer is not kept and the next
    // call tries again.
    if (!gif.file().isOpen())
        return gifPassOverReason(gif);
    std::string stamp = gif.file().stamp();
    const auto known = answers_.find(path);
    // A known path with another stamp falls through, and the new answer replaces the old one.
    if (known != answers_.end() && known->second.stamp == stamp)
        return known->second.reason;
    const auto reason = gifPassOverReason(gif);
    answers_.insert_or_assign(path, Answer{std::move(stamp), reason});
    return reason;
}

bool saveDirGiven(MainWindowModel& model) {
    const SiteWindow& window = model.window;
    const TextBox& box = window.txtsavedir;
    if (box.text.empty() && !window.chkoverwritehtml.checked) {
        model.desktop().messageBox("Please enter a directory to save the altered HTML in",
                                   "Kestrim Save Directory");
        model.setFocus("txtsavedir");
        return false;
    }
    const std::string saveDir = platform::toSystemPath(box.text);
    // Text without a colon names no drive and skips this test; "D:\out" asks about "D:".
    if (auto colon = saveDir.find(':'); colon != std::string::npos) {
        if (driveTypeName(saveDir.substr(0, colon + 1)) != "fixed") {
            model.desktop().messageBox(
                "The drive you have entered does not exist, or is not capable of saving and "
                "entire site onto it.",
                "Kestrim Invalid Save Drive", MessageIcon::Exclamation);
            model.setFocus("txtsavedir");
            return false;
        }
    }
    return true;
}

bool saveDirAccepted(MainWindowModel& model) {
    const auto refused = saveDirRefusal(model.window);
    if (!refused)
        return true;
    model.desktop().messageBox(*refused, "Kestrim Save Directory", MessageIcon::Exclamation);
    model.setFocus("txtsavedir");
    return false;
}

bool siteLocked(MainWindowModel& model, std::unique_ptr<platform::RunLock>& lock) {
    // Only Busy stops the run: any other outcome goes on, with or without a lock.
    if (platform::RunLock::take(model.site().indexDir, lock) != platform::RunLock::Outcome::Busy)
        return true;
    model.desktop().messageBox("Another Kestrim run is working on this site.\n"
                               "Please wait until it has finished, then start again.",
                               "Kestrim Site Busy", MessageIcon::Exclamation);
    return false;
}

bool saveDirClaimed(MainWindowModel& model, std::unique_ptr<platform::RunLock>& lock) {
    SiteWindow& window = model.window;
    const std::string saveDir = outputDirectory(window);
    // Still true here, so the run starts and its failures are recorded instead of a message being
    // shown.
    if (saveDir.empty() || !makeDirectoryPath(saveDir)) {
        markSaveDir(window); // records a directory that cannot be made: each write of the run fails
        return true;
    }
    if (platform::RunLock::take(saveDir, lock) == platform::RunLock::Outcome::Busy) {
        model.desktop().messageBox("Another Kestrim run is writing into this save directory.\n"
                                   "Please wait until it has finished, then start again.",
                                   "Kestrim Save Directory Busy", MessageIcon::Exclamation);
        return false;
    }
    if (!saveDirAccepted(model))
        return false;
    // Marking comes last, so a directory that was busy or refused does not get this site's mark.
    markSaveDir(window);
    return true;
}

} // namespace kestrim

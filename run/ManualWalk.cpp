#include "run/ManualWalk.h"

#include "core/Paths.h"
#include "platform/PathCompare.h"
#include "rewrite/Backups.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/OverwriteRecord.h"
#include "rewrite/TagRewrite.h"
#include "rewrite/TreePaths.h"
#include "run/NextFormats.h"
#include "run/RunGuards.h"
#include "run/RunStart.h"
#include "run/SiteReport.h"

namespace kestrim {

ManualWalk::ManualWalk(SiteState& site, const WalkOptions& options, platform::Files& files, WorkCaller& events,
                       RunRecord& record)
    : run_{site, files, events, outputPlacement(options.output, site.indexDir), record}, pass_(options.pass),
      modern_(options.modern), workers_(options.workers) {}

ManualWalk::~ManualWalk() = default;

std::unique_ptr<ManualWalk> ManualWalk::start(SiteState& site, const WalkOptions& options,
                                              platform::Files& files, WorkCaller& events, RunRecord& record) {
    if (const auto refusal = saveDirGiven(options.output)) {
        events.tell(events::StartRefused{*refusal});
        return nullptr;
    }
    std::unique_ptr<ManualWalk> walk(new ManualWalk(site, options, files, events, record));
    if (!saveDirAccepted(walk->run_) || !siteLocked(walk->run_, walk->lock_))
        return nullptr;
    makeBackups(walk->run_);
    if (options.removeImages || !saveDirClaimed(walk->run_, walk->saveDirLock_))
        return nullptr;
    return walk;
}

bool ManualWalk::saved(const std::string& file) const {
    return filesSaved_.count(platform::pathKey(file)) > 0;
}

// The selected entry leaves the walk for the reason, if there is one: it is copied unchanged at the end.
bool ManualWalk::passedOver(std::size_t index) {
    const std::string path = run_.site.resourceTable[index].path;
    run_.record.pictures.visited(path);
    const auto reason = passOverReason(run_.files, path);
    if (!reason)
        return false;
    run_.record.pictures.passedOver(path, *reason);
    dropResource(run_, index, path);
    return true;
}

bool ManualWalk::moveToNext() {
    const auto& table = run_.site.resourceTable;
    for (std::size_t i = current_ + 1; i < table.slotCount(); ++i) {
        if (!table[i].selected || passedOver(i))
            continue;
        current_ = i;
        currentPath_ = table[i].path;
        imageSaved_ = false;
        return true;
    }
    return false;
}

void ManualWalk::leaveAsNoPicture() {
    run_.record.pictures.passedOver(currentPath_, PassOverReason::NotAPicture);
    dropResource(run_, current_, currentPath_);
}

void ManualWalk::leaveAsUnreadable() {
    run_.record.recordFailure(currentPath_, "the picture could not be read");
    run_.record.pictures.passedOver(currentPath_, PassOverReason::Unreadable);
}

// The earlier output of the page stays until the walk first edits the page: a walk that is killed
// leaves the earlier site as it was. The edits then start from a fresh copy of the page, never
// from another run's edits.
void ManualWalk::takeOverPage(const std::string& page) {
    if (run_.placement.mode == PlacementMode::Overwrite ||
        !pagesTaken_.insert(platform::pathKey(page)).second)
        return;
    const std::string output = outputPagePath(run_.placement, run_.record.pagesWithoutBackup, page);
    if (output.empty() || !fileExists(run_.files, output) || sameFile(output, page))
        return;
    if (!run_.files.copy(page, output))
        run_.files.remove(output);
}

// At the walk's end the output pages that it did not edit give way to fresh copies of their pages,
// as every run starts from the original pages.
void ManualWalk::refreshUntakenPages() {
    if (run_.placement.mode == PlacementMode::Overwrite)
        return;
    const SiteState& site = run_.site;
    for (std::size_t i = 0; i < site.resourceTable.slotCount(); ++i) {
        const std::string page = site.resourceTable[i].page;
        if (page.empty() || !pagesTaken_.insert(platform::pathKey(page)).second)
            continue;
        const std::string output = outputPagePath(run_.placement, run_.record.pagesWithoutBackup, page);
        if (output.empty() || !fileExists(run_.files, output) || sameFile(output, page))
            continue;
        // The copy replaces the page in one step where the untouched copy goes; elsewhere (a page of
        // a subdirectory in drive-path mode) the untouched copy is made at its own place.
        const auto mirrored = mirroredPath(run_.placement.saveDir, site.indexDir, page);
        if (!(mirrored && platform::pathsEqual(*mirrored, output) && run_.files.copy(page, output)))
            run_.files.remove(output);
    }
}

// Where the converted file of the image goes: beside it in overwrite mode, else at its mirrored
// place in the output; nullopt for an image outside the index directory.
std::optional<std::string> ManualWalk::convertedPlace(std::size_t index, const std::string& path) const {
    const SiteState& site = run_.site;
    if (!relativeBelow(site.indexDir, path))
        return std::nullopt;
    if (run_.placement.mode == PlacementMode::Overwrite)
        return convertedImageTarget(run_.files, pass_, path, parentDirectory(path));
    ResourceEntry entry;
    if (site.resourceTable.validSlot(index))
        entry = site.resourceTable[index];
    entry.path = path;
    const auto dir = imageDestinationDir(run_.placement, entry);
    if (!dir)
        return std::nullopt;
    const auto target = convertedImageTarget(run_.files, pass_, path, *dir);
    if (target && !relativeBelow(*dir, *target))
        return std::nullopt; // a link of the new name would carry the write out of its directory
    return target;
}

// A file that an earlier run left at the converted place was made at a quality the user did not
// choose now, and is not shown.
void ManualWalk::placeUnsaved(std::size_t index, const std::string& path) {
    if (path.empty())
        return;
    const auto place = convertedPlace(index, path);
    if (place && saved(*place) && fileExists(run_.files, *place)) {
        if (const auto job = conversionJob(run_.site, index, pass_, 0)) {
            takeOverPage(job->entry.page);
            if (rewriteImageTags(run_, *job, fileFacts(run_.files, *place),
                                 convertedImageLink(run_.files, job->entry, *place)) ==
                RewriteOutcome::Rewritten)
                run_.record.pictures.converted(path, *place, pass_);
        }
        return;
    }
    if (run_.placement.mode != PlacementMode::Overwrite)
        copyIntoSaveTree(run_, path);
}

void ManualWalk::placeUnsaved() {
    if (!imageSaved_)
        placeUnsaved(current_, currentPath_);
}

// The save took a numbered name because a file of the user's own has the converted file's name:
// the user learns that the file is kept and where the image went.
void ManualWalk::tellOfUsersFileKept(const std::string& original, const std::string& target) {
    const std::string besideOriginal = convertedImageName(run_.files, pass_, original);
    const std::string inPlace = joinPath(parentDirectory(target), fileNamePart(besideOriginal));
    if (platform::pathsEqual(inPlace, target))
        return;
    const std::string kept = fileExists(run_.files, inPlace) ? inPlace : besideOriginal;
    run_.events.tell(events::UsersFileKept{kept, target});
}

ManualWalk::Saved ManualWalk::save(const std::optional<std::string>& previewFile) {
    SiteState& site = run_.site;
    const std::string& path = currentPath_;
    if (!relativeBelow(site.indexDir, path)) {
        site.addOutsideImage(path);
        run_.record.pictures.passedOver(path, PassOverReason::OutsideSite);
        run_.events.tell(events::OutsideImage{path});
        return Saved::Outside;
    }
    if (!previewFile) {
        run_.events.tell(events::NoPreview{});
        return Saved::NoPreview;
    }
    const std::string& preview = *previewFile;
    if (largerThanOriginal(run_.files, preview, path)) {
        run_.record.pictures.passedOver(path, PassOverReason::Larger);
        run_.events.tell(events::PreviewLarger{});
        return Saved::Larger;
    }
    const auto target = convertedPlace(current_, path);
    const auto job = conversionJob(site, current_, pass_, 0);
    if (!target || !job)
        return Saved::NotSaved;
    // The target is free or a converted file of this program's own: a user's file of the name made
    // convertedImageTarget take the next free name.
    const bool present = fileExists(run_.files, *target);
    if (sameFile(*target, path) || !makeParentDirectory(run_.files, *target) ||
        !run_.files.copy(preview, *target)) {
        run_.record.recordFailure(*target, "the converted picture could not be written");
        return Saved::NotSaved;
    }
    filesSaved_.insert(platform::pathKey(*target));
    tellOfUsersFileKept(path, *target);
    // A file replaced here cannot be taken back: only one the save made where there was none.
    const PlacedImage placed{*target, !present};
    takeOverPage(job->entry.page);
    const RewriteOutcome outcome =
        rewriteImageTags(run_, *job, fileFacts(run_.files, *target),
                         convertedImageLink(run_.files, job->entry, *target), placed);
    imageSaved_ = outcome == RewriteOutcome::Rewritten;
    if (imageSaved_)
        run_.record.pictures.converted(path, *target, pass_);
    else if (outcome == RewriteOutcome::ImageMap)
        run_.record.pictures.passedOver(path, PassOverReason::ImageMap);
    return imageSaved_ ? Saved::Saved : Saved::NotSaved;
}

void ManualWalk::placeRest() {
    const auto& table = run_.site.resourceTable;
    if (table.validSlot(current_))
        placeUnsaved();
    for (std::size_t i = current_ + 1; i < table.slotCount(); ++i)
        if (table[i].selected)
            placeUnsaved(i, table[i].path);
}

void ManualWalk::placeOutput(bool finished) {
    const SiteState& site = run_.site;
    refreshUntakenPages();
    if (finished)
        offerNextFormats(run_, modern_, workers_);
    placeUntouchedFiles(run_, pass_);
    if (!fileExists(run_.files, joinPath(run_.placement.saveDir, fileNamePart(site.indexFile))))
        copyIntoSaveTree(run_, site.indexFile);
    recordOverwrittenPages(run_);
}

void ManualWalk::report() {
    run_.events.tell(siteBusted(run_.site, outputSiteSize(run_, false).bytes));
}

} // namespace kestrim

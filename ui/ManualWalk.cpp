// "Start Manual Processing", "Next Image >" and "Save Image": the walk through the selected images,
// from its start checks to the placing of the untouched files and the report.
#include "ui/ManualTab.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"
#include "platform/RunLock.h"
#include "rewrite/Backups.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/SaveDirCheck.h"
#include "rewrite/TagRewrite.h"
#include "rewrite/TreePaths.h"
#include "ui/MainWindowModel.h"
#include "ui/RunGuards.h"
#include "ui/SiteReport.h"

#include <set>

namespace kestrim {

// What the walk fixed at its start: the output it checked and locked, and the replacement it makes;
// and what it has written since.
struct ManualTab::Walk {
    OutputPlacement placement;
    std::string saveDirBox; // txtsavedir at the start
    bool overwrite = false; // chkoverwritehtml at the start
    std::string replaceOption;
    std::set<std::string> pagesTaken; // path keys of the pages whose output the walk rewrites
    std::set<std::string> filesSaved; // path keys of the converted files the walk has written
    std::unique_ptr<platform::RunLock> lock;
    std::unique_ptr<platform::RunLock> saveDirLock;

    bool saved(const std::string& file) const { return filesSaved.count(platform::pathKey(file)) > 0; }

    // The earlier output of the page stays until the walk first edits the page: a walk that is
    // killed leaves the earlier site as it was. The edits then start from a fresh copy of the page,
    // never from another run's edits.
    void takeOverPage(SiteWindow& window, const std::string& page) {
        if (placement.mode == PlacementMode::Overwrite || !pagesTaken.insert(platform::pathKey(page)).second)
            return;
        const std::string output = outputPagePath(window, placement, page);
        if (output.empty() || !fileExists(output) || sameFile(output, page))
            return;
        if (!platform::copyFile(page, output))
            platform::deleteFile(output);
    }

    // At the walk's end the output pages that it did not edit give way to fresh copies of their
    // pages, as every run starts from the original pages.
    void refreshUntakenPages(SiteWindow& window) {
        if (placement.mode == PlacementMode::Overwrite)
            return;
        const SiteState& site = window.site;
        for (std::size_t i = 0; i < site.resourceTable.slotCount(); ++i) {
            const std::string page = site.resourceTable[i].page;
            if (page.empty() || !pagesTaken.insert(platform::pathKey(page)).second)
                continue;
            const std::string output = outputPagePath(window, placement, page);
            if (output.empty() || !fileExists(output) || sameFile(output, page))
                continue;
            // The copy replaces the page in one step where the untouched copy goes; elsewhere (a
            // page of a subdirectory in drive-path mode) the untouched copy is made at its own place.
            const auto mirrored = mirroredPath(site.saveDir, site.indexDir, page);
            if (!(mirrored && platform::pathsEqual(*mirrored, output) && platform::copyFile(page, output)))
                platform::deleteFile(output);
        }
    }
};

namespace {

// The walk's output is in force while the untouched files are placed and the output is counted:
// a save directory typed during the walk was never checked, and the placing reads the controls.
class WalkOutputInForce {
public:
    WalkOutputInForce(SiteWindow& window, const std::string& box, bool overwrite)
        : window_(window), box_(window.txtsavedir.text), overwrite_(window.chkoverwritehtml.checked) {
        window.txtsavedir.text = box;
        window.chkoverwritehtml.checked = overwrite;
    }
    ~WalkOutputInForce() {
        window_.txtsavedir.text = box_;
        window_.chkoverwritehtml.checked = overwrite_;
    }
    WalkOutputInForce(const WalkOutputInForce&) = delete;
    WalkOutputInForce& operator=(const WalkOutputInForce&) = delete;

private:
    SiteWindow& window_;
    std::string box_;
    bool overwrite_;
};

// The facts of the file that a page is to show, for its HEIGHT, WIDTH and ALT.
ImageFacts factsOf(const std::string& file) {
    imaging::ImagingEngine view;
    view.QueryFile(file);
    view.SetMeasureUnit(imaging::measurePixels);
    return ImageFacts{view.FileWidth(), view.FileHeight(), view.FileSizeOnDisk()};
}

bool heavierThan(const std::string& file, const std::string& original) {
    const auto newSize = platform::fileLength(file);
    const auto oldSize = platform::fileLength(original);
    return newSize && oldSize && *newSize > *oldSize;
}

// The selected entry leaves the walk for the reason, if there is one: it is copied unchanged at the end.
bool passedOver(SiteWindow& window, std::size_t index, std::optional<PassOverReason> reason) {
    const std::string path = window.site.resourceTable[index].path;
    window.pictureResults.visited(path);
    if (!reason)
        return false;
    window.pictureResults.passedOver(path, *reason);
    dropResource(window, index, path);
    return true;
}

void rememberOutsideImage(SiteState& site, const std::string& path) {
    for (const auto& known : site.outsideImages)
        if (platform::pathsEqual(known, path))
            return;
    site.outsideImages.append(path);
}

} // namespace

ManualTab::ManualTab(MainWindowModel& main) : main_(main) {}

ManualTab::~ManualTab() { deletePreviewFile(); }

void ManualTab::btnManualClick() {
    SiteWindow& window = main_.window;
    if (main_.busy() || !window.btnManual.enabled)
        return;
    endWalk();
    window.runFailures.clear();
    window.pictureResults.clear();
    const bool ranToEnd = guardedStep(window, "", "manual processing stopped", [&] {
        const MessageGroup boxes(main_.messageGroups);
        if (!startChecksPass())
            return;
        auto walk = std::make_unique<Walk>();
        if (!saveDirGiven(main_) || !saveDirAccepted(main_) || !siteLocked(main_, walk->lock))
            return;
        showHourglass(main_.desktop());
        resolveSaveDir(window);
        makeBackups(window);
        if (main_.advanced.chkremoveimages.checked || !saveDirClaimed(main_, walk->saveDirLock)) {
            restoreCursor(main_.desktop());
            return;
        }
        walk->placement = outputPlacement(window);
        walk->saveDirBox = window.txtsavedir.text;
        walk->overwrite = window.chkoverwritehtml.checked;
        walk->replaceOption = main_.advanced.chkreplaceimage.checked ? "replace" : "lowsrc";
        walk_ = std::move(walk);
        saveDirResolved_ = false;
        startManualWalk();
    });
    if (!ranToEnd) {
        if (walking())
            endWalk(); // shows the failures
        else
            showRunFailures(window);
        restoreCursor(main_.desktop());
    }
}

bool ManualTab::startChecksPass() {
    const AdvancedTab& advanced = main_.advanced;
    if (!advanced.chklowsrc.checked && !advanced.chkreplaceimage.checked) {
        main_.desktop().messageBox("Please Select an Image replacement option", "Kestrim Missing Image Option");
        refuseManualStart();
        return false;
    }
    if (main_.site().qualityText.empty()) {
        main_.desktop().messageBox("Please Select a level of compression", "Kestrim Compression Level");
        refuseManualStart();
        return false;
    }
    return true;
}

void ManualTab::refuseManualStart() {
    main_.SSTab1.setEnabled(MainWindowModel::tabManual, false);
    main_.SSTab1.select(MainWindowModel::tabAdvanced);
}

void ManualTab::startManualWalk() {
    SiteWindow& window = main_.window;
    SiteState& site = main_.site();
    showHourglass(main_.desktop());
    site.replaceOption = walk_->replaceOption;
    resolveSaveDir(window);
    window.lbliIndex.tag = window.lstImages.tag = "0"; // nothing shown yet: every selected entry is ahead
    auto& table = site.resourceTable;
    std::size_t found = 0;
    for (std::size_t i = 1; i < table.slotCount() && found == 0; ++i) {
        if (!table[i].selected)
            continue;
        if (!passedOver(window, i, passOverReason(table[i].path)))
            found = i;
    }
    if (found == 0) {
        finishManualWalk();
        return;
    }
    btnnext.enabled = true;
    showImageAt(found);
    if (!walking())
        return;
    main_.SSTab1.setVisible(MainWindowModel::tabManual, true);
    main_.SSTab1.setEnabled(MainWindowModel::tabManual, true);
    main_.SSTab1.select(MainWindowModel::tabManual);
    restoreCursor(main_.desktop());
}

void ManualTab::showImageAt(std::size_t index) {
    SiteWindow& window = main_.window;
    const std::string path = main_.site().resourceTable[index].path;
    window.lbliIndex.tag = window.lstImages.tag = std::to_string(index);
    window.lblsavename.tag = path;
    main_.site().imageSaved = false;
    btnSaveImage.enabled = true;
    showManualImage(path);
}

std::string ManualTab::findNextManualImage() {
    SiteWindow& window = main_.window;
    auto& table = main_.site().resourceTable;
    for (std::size_t i = currentIndex() + 1; i < table.slotCount(); ++i) {
        if (!table[i].selected)
            continue;
        if (passedOver(window, i, passOverReason(table[i].path)))
            continue;
        window.lbliIndex.tag = window.lstImages.tag = std::to_string(i);
        return table[i].path;
    }
    finishManualWalk();
    return {};
}

void ManualTab::btnnextClick() {
    if (!walking() || !btnnext.enabled)
        return;
    SiteWindow& window = main_.window;
    const std::string path = lbloriginal.tag;
    guardedStep(window, path, "the picture could not be placed", [&] {
        const MessageGroup boxes(main_.messageGroups);
        showHourglass(main_.desktop());
        if (!main_.site().imageSaved)
            placeUnsaved(currentIndex(), path);
        auto& table = main_.site().resourceTable;
        for (std::size_t i = currentIndex() + 1; i < table.slotCount(); ++i) {
            if (!table[i].selected)
                continue;
            if (passedOver(window, i, passOverReason(table[i].path)))
                continue;
            showImageAt(i);
            restoreCursor(main_.desktop());
            return;
        }
        finishManualWalk();
    });
    restoreCursor(main_.desktop());
}

// Next without a save: the original is placed unconverted, or the pages show the converted file
// that the walk saved for this image on another page. A file that an earlier run left at that
// place was made at a quality the user did not choose now, and is not shown.
void ManualTab::placeUnsaved(std::size_t index, const std::string& path) {
    if (path.empty())
        return;
    const auto place = convertedPlace(index, path);
    if (place && walk_->saved(*place) && fileExists(*place)) {
        if (auto job = conversionJob(main_.window, walk_->placement, index)) {
            job->replaceOption = walk_->replaceOption;
            walk_->takeOverPage(main_.window, job->entry.page);
            if (rewriteImageTagsWith(main_.window, *job, factsOf(*place),
                                     convertedImageLink(job->entry, *place)) == RewriteOutcome::Rewritten)
                main_.window.pictureResults.converted(path, *place, walk_->replaceOption);
        }
        return;
    }
    if (walk_->placement.mode != PlacementMode::Overwrite)
        copyIntoSaveTree(main_.window, path);
}

// Where the converted file of the image goes: beside it in overwrite mode, else at its mirrored
// place in the output; nullopt for an image outside the index directory.
// The save took a numbered name because a file of the user's own has the converted file's name:
// the user learns that the file is kept and where the image went.
void ManualTab::tellOfUsersFileKept(const std::string& original, const std::string& target) {
    const std::string besideOriginal = convertedImageName(walk_->replaceOption, original);
    const std::string inPlace = joinPath(parentDirectory(target), fileNamePart(besideOriginal));
    if (platform::pathsEqual(inPlace, target))
        return;
    const std::string kept = fileExists(inPlace) ? inPlace : besideOriginal;
    main_.desktop().messageBox("The file " + platform::toHostPath(kept) +
                                   " is already there and may be a file of your own, so it is kept and this image "
                                   "is saved as " + platform::toHostPath(target) + ".",
                               "Kestrim Image Kept");
}

std::optional<std::string> ManualTab::convertedPlace(std::size_t index, const std::string& path) {
    SiteWindow& window = main_.window;
    if (!relativeBelow(window.site.indexDir, path))
        return std::nullopt;
    if (walk_->placement.mode == PlacementMode::Overwrite)
        return convertedImageTarget(walk_->replaceOption, path, parentDirectory(path));
    ResourceEntry entry;
    if (window.site.resourceTable.validSlot(index))
        entry = window.site.resourceTable[index];
    entry.path = path;
    const auto dir = imageDestinationDir(window, walk_->placement, entry, false);
    if (!dir)
        return std::nullopt;
    const auto target = convertedImageTarget(walk_->replaceOption, path, *dir);
    if (target && !relativeBelow(*dir, *target))
        return std::nullopt; // a link of the new name would carry the write out of its directory
    return target;
}

void ManualTab::btnSaveImageClick() {
    if (!walking() || !btnSaveImage.enabled)
        return;
    SiteWindow& window = main_.window;
    btnnext.enabled = false;
    btnSaveImage.enabled = false;
    showHourglass(main_.desktop());
    const std::string path = window.lblsavename.tag;
    guardedStep(window, path, "the picture could not be saved", [&] {
        const MessageGroup boxes(main_.messageGroups);
        if (!saveDirResolved_) {
            window.site.saveDir = walk_->placement.saveDir; // the directory the start checked
            saveDirResolved_ = true;
        }
        if (relativeBelow(window.site.indexDir, path)) {
            saveCurrentImage(path);
            return;
        }
        rememberOutsideImage(window.site, path);
        window.pictureResults.passedOver(path, PassOverReason::OutsideSite);
        showFilepathError(window, path);
    });
    btnnext.enabled = true;
    restoreCursor(main_.desktop());
}

void ManualTab::saveCurrentImage(const std::string& path) {
    SiteWindow& window = main_.window;
    if (!previewCompressed_) {
        btnSaveImage.enabled = true;
        main_.desktop().messageBox("Please Select a level of compression", "Kestrim Compression Level");
        return;
    }
    const std::string preview = lblcompressed.tag;
    if (heavierThan(preview, path)) {
        window.pictureResults.passedOver(path, PassOverReason::Larger);
        btnSaveImage.enabled = true;
        main_.desktop().messageBox("The compressed image is larger than the original, so the original is kept.",
                                   "Kestrim Image Kept");
        return;
    }
    const auto target = convertedPlace(currentIndex(), path);
    auto job = conversionJob(window, walk_->placement, currentIndex());
    if (!target || !job)
        return;
    job->replaceOption = walk_->replaceOption;
    newImageName(window, walk_->replaceOption, path);
    // The target is free or a converted file of this program's own: a user's file of the name made
    // convertedImageTarget take the next free name.
    const bool present = fileExists(*target);
    if (sameFile(*target, path) || !makeParentDirectory(*target) || !platform::copyFile(preview, *target)) {
        window.recordFailure(*target, "the converted picture could not be written");
        return;
    }
    walk_->filesSaved.insert(platform::pathKey(*target));
    tellOfUsersFileKept(path, *target);
    // A file replaced here cannot be taken back: only one the save made where there was none.
    const PlacedImage placed{*target, !present};
    walk_->takeOverPage(window, job->entry.page);
    const RewriteOutcome outcome = rewriteImageTagsWith(window, *job, factsOf(*target),
                                                        convertedImageLink(job->entry, *target), placed);
    window.site.imageSaved = outcome == RewriteOutcome::Rewritten;
    if (window.site.imageSaved)
        window.pictureResults.converted(path, *target, walk_->replaceOption);
    else if (outcome == RewriteOutcome::ImageMap)
        window.pictureResults.passedOver(path, PassOverReason::ImageMap);
}

void ManualTab::finishManualWalk() {
    SiteWindow& window = main_.window;
    main_.desktop().messageBox("No images left to bust!", "Kestrim No Images Left");
    {
        const WalkOutputInForce output(window, walk_->saveDirBox, walk_->overwrite);
        placeWalkOutput();
        main_.SSTab1.select(MainWindowModel::tabStandard);
        clearPreview();
        restoreCursor(main_.desktop());
        reportSite(window);
    }
    showRunFailures(window);
    releaseWalk();
}

// The untouched resources and pages, into the output the walk started with.
void ManualTab::placeWalkOutput() {
    SiteWindow& window = main_.window;
    SiteState& site = window.site;
    site.replaceOption = walk_->replaceOption;
    site.saveDir = walk_->placement.saveDir;
    walk_->refreshUntakenPages(window);
    placeUntouchedFiles(window);
    if (!fileExists(joinPath(site.saveDir, fileNamePart(site.indexFile))))
        copyIntoSaveTree(window, site.indexFile);
}

void ManualTab::endWalk() {
    if (!walk_)
        return;
    SiteWindow& window = main_.window;
    // The images not yet passed with Next are placed as Next places them, and the rest as at the
    // walk's own end: the output is a complete site however the walk is left.
    guardedStep(window, "", "the output of manual processing could not be completed", [this, &window] {
        const WalkOutputInForce output(window, walk_->saveDirBox, walk_->overwrite);
        window.site.saveDir = walk_->placement.saveDir;
        const auto& table = window.site.resourceTable;
        const std::size_t current = currentIndex();
        if (table.validSlot(current) && !window.site.imageSaved)
            placeUnsaved(current, lbloriginal.tag);
        for (std::size_t i = current + 1; i < table.slotCount(); ++i)
            if (table[i].selected)
                placeUnsaved(i, table[i].path);
        placeWalkOutput();
    });
    releaseWalk();
    guardedStep(window, "", "", [&window] { showRunFailures(window); });
}

void ManualTab::releaseWalk() {
    if (!walk_)
        return;
    clearPreview();
    deletePreviewFile();
    btnnext.enabled = false;
    btnSaveImage.enabled = false;
    txtother2.enabled = false;
    walk_.reset();
}

} // namespace kestrim

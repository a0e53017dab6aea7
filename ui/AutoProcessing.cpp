// "Start Auto Processing": the start checks, the low-resolution and replacement passes, the
// removal, the placing of untouched files and the report.
#include "ui/MainWindowModel.h"

#include "core/Paths.h"
#include "core/ScopeExit.h"
#include "core/Text.h"
#include "imaging/ConversionPrefetcher.h"
#include "imaging/GifProbe.h"
#include "platform/HostPath.h"
#include "platform/NonLinkPaths.h"
#include "platform/PathCompare.h"
#include "platform/RunLock.h"
#include "rewrite/Backups.h"
#include "rewrite/Conversion.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/DisplayedSizes.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/PageHold.h"
#include "rewrite/Placement.h"
#include "rewrite/Removal.h"
#include "rewrite/SaveDirCheck.h"
#include "rewrite/TagRewrite.h"
#include "rewrite/TreePaths.h"
#include "rewrite/Workbench.h"
#include "ui/RunGuards.h"
#include "ui/SavingsReport.h"
#include "ui/SiteReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <vector>

namespace kestrim {
namespace {

namespace fs = std::filesystem;

// One pass as the prefetcher is told of it: the converted file's naming and its quality.
struct PassAhead {
    std::string replaceOption;
    double quality = 0;
};

// The images the passes will load, in the order they will load them: for each pass in turn, the
// selected images that keep no GIF transparency or animation and have a destination. Each is to
// be encoded too unless its converted file is already there (the pass then keeps that file) or an
// earlier row writes the same file. The rows are looked at once for all the passes. A guess that
// turns out wrong only wastes work: the engine checks every prefetched result.
std::vector<imaging::PrefetchRequest> passRequests(SiteWindow& window, const OutputPlacement& placement,
                                                   const std::vector<PassAhead>& passes, PassOverChecks& passOver) {
    std::vector<imaging::PrefetchRequest> requests;
    const PlacementMode mode = placement.mode;
    if (mode == PlacementMode::None || passes.empty())
        return requests;
    const SiteState& site = window.site;
    std::vector<std::vector<imaging::PrefetchRequest>> perPass(passes.size());
    std::vector<std::set<std::string>> targets(passes.size()); // path keys
    for (std::size_t i = 0; i < site.resourceTable.slotCount(); ++i) {
        const ResourceEntry& row = site.resourceTable[i];
        if (!row.selected || !equalsNoCase(row.kind, kindImage) || passOver.reasonFor(row.path))
            continue;
        const auto dir = imageDestinationDir(window, placement, row, false);
        if (!dir)
            continue;
        for (std::size_t p = 0; p < passes.size(); ++p) {
            const auto target = convertedImageTarget(passes[p].replaceOption, row.path, *dir);
            if (!target)
                continue;
            const bool saved = mode == PlacementMode::Overwrite ||
                               (targets[p].insert(platform::pathKey(*target)).second && !fileExists(*target));
            const int factor = imaging::engineQualityFactor(passes[p].quality);
            perPass[p].push_back({row.path, saved ? std::optional<int>(factor) : std::nullopt});
        }
    }
    for (auto& pass : perPass)
        requests.insert(requests.end(), std::make_move_iterator(pass.begin()), std::make_move_iterator(pass.end()));
    return requests;
}

// Decoding and encoding of a run's images on worker threads, attached to the engine for the run's
// duration. Both passes are announced at once, so that one decode of a picture makes its
// low-resolution and its replacement file. No workers are started when the run is to be done in
// turn.
class RunPrefetch {
public:
    RunPrefetch(std::vector<imaging::PrefetchRequest> requests, imaging::ImagingEngine& engine, unsigned workers)
        : engine_(engine) {
        if (workers == 0)
            return;
        prefetcher_ =
            std::make_unique<imaging::ConversionPrefetcher>(std::move(requests), workers, imaging::runLookaheadBytes);
        engine_.UsePrefetcher(prefetcher_.get());
    }
    ~RunPrefetch() { engine_.UsePrefetcher(nullptr); }
    RunPrefetch(const RunPrefetch&) = delete;
    RunPrefetch& operator=(const RunPrefetch&) = delete;

private:
    imaging::ImagingEngine& engine_;
    std::unique_ptr<imaging::ConversionPrefetcher> prefetcher_;
};

// The last pass ended by placing the untouched files in the save tree, and placing them again
// would copy the same files over their own copies. Only a listed file or page inside the save
// tree itself could have been overwritten by that placing and so be copied differently now.
bool untouchedFilesInPlace(const SiteWindow& window) {
    const SiteState& site = window.site;
    if (!site.placedInSaveTree)
        return false;
    std::error_code ec;
    const fs::path saveTree = fs::weakly_canonical(platform::toHostPath(site.saveDir), ec);
    if (ec)
        return false;
    // By the text (as the copies name their targets) or by the file system (links, "..").
    const auto insideSaveTree = [&](const std::string& path) {
        if (path.empty())
            return false;
        if (relativeBelow(site.saveDir, path))
            return true;
        const fs::path file = fs::weakly_canonical(platform::toHostPath(path), ec);
        const auto [treeEnd, fileAt] = std::mismatch(saveTree.begin(), saveTree.end(), file.begin(), file.end());
        return ec || treeEnd == saveTree.end();
    };
    if (insideSaveTree(site.indexFile))
        return false;
    for (std::size_t i = 0; i < site.resourceTable.slotCount(); ++i)
        if (insideSaveTree(site.resourceTable[i].path))
            return false;
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        if (insideSaveTree(std::string(site.pageList[i])))
            return false;
    return true;
}

} // namespace

std::string halfQualityText(const std::string& qualityText) {
    return generalText(leadingNumber(qualityText) / 2.0, 15);
}

bool MainWindowModel::startChecksPass() {
    if (!site().compressionChosen) {
        desktop().messageBox("Please choose a level of compression", "Kestrim Compression Level");
        return false;
    }
    // The chosen factor is used by the low-resolution pass alone: the replacements are made at 80.
    if (advanced.chklowsrc.checked && !advanced.otherQualityAccepted())
        return false;
    if (!advanced.chklowsrc.checked && !advanced.chkreplaceimage.checked && !advanced.chkremoveimages.checked) {
        desktop().messageBox("Please Select an Image Replacement Option", "Kestrim Image Replacement");
        return false;
    }
    return saveDirGiven(*this);
}

bool MainWindowModel::btnKestrimClick() {
    if (busy_ || !window.btnKestrim.enabled)
        return false;
    manual.endWalk(); // the run takes the site's lock and the save directory for itself
    busy_ = true;
    const ScopeExit idleAgain([this] {
        busy_ = false;
        guardedStep(window, "", "", [this] {
            desktop().showProgress({});
            restoreCursor(desktop());
        });
    });
    showHourglass(desktop());
    window.runFailures.clear();
    window.pictureResults.clear();
    savingsReportFile_.clear();
    btnReport.enabled = false;
    std::unique_ptr<platform::RunLock> lock, saveDirLock;
    bool started = false;
    const platform::NonLinkPaths nonLinks; // the run resolves each picture's and page's place many times
    const bool ranToEnd = guardedStep(window, "", "the run stopped", [&] {
        MessageGroup boxes(messageGroups);
        started = saveDirAccepted(*this) && siteLocked(*this, lock) && startRun() && saveDirClaimed(*this, saveDirLock);
        if (started)
            runAutoProcessing();
        boxes.end();
    });
    if (started || !ranToEnd)
        guardedStep(window, "", "", [this] { showRunFailures(window); });
    return started;
}

bool MainWindowModel::startRun() {
    makeBackups(window);
    return startChecksPass();
}

void MainWindowModel::runAutoProcessing() {
    const bool passed = advanced.chklowsrc.checked || advanced.chkreplaceimage.checked;
    PassOverChecks passOver;
    std::vector<imaging::PrefetchRequest> requests;
    // The work ahead is the plain encoding's: with the choices that change the encoding, the
    // engine does each picture itself (a decode ahead would only be done twice).
    const bool ahead = conversionWorkers > 0 && !modernChoices.progressive && !modernChoices.fit && !modernChoices.guard;
    if (passed) {
        resolveSaveDir(window);
        const OutputPlacement placement = outputPlacement(window);
        clearOutputPages(window, placement);
        std::vector<PassAhead> passes;
        if (ahead && advanced.chklowsrc.checked)
            passes.push_back({"lowsrc", leadingNumber(halfQualityText(site().qualityText))});
        if (ahead && advanced.chkreplaceimage.checked)
            passes.push_back({"replace", 80});
        requests = passRequests(window, placement, passes, passOver);
    }
    const RunPrefetch prefetch(std::move(requests), manual.Lead1, conversionWorkers);
    if (advanced.chklowsrc.checked) {
        site().replaceOption = "lowsrc";
        site().qualityText = halfQualityText(site().qualityText);
        runAutoPass("Low resolution pass", passOver);
    }
    showHourglass(desktop());
    if (advanced.chkreplaceimage.checked) {
        site().replaceOption = "replace";
        site().qualityText = "80";
        runAutoPass("Replacement pass", passOver);
    }
    if (advanced.chkremoveimages.checked) {
        removeImagesFromSite(window);
        return;
    }
    // Each pass in the save tree ended by placing the untouched files; doing it again would copy
    // the same files over themselves.
    if (!(passed && untouchedFilesInPlace(window)))
        placeUntouchedFiles(window);
    desktop().showProgress({}); // the passes are over: the report stands under the window's own title
    const std::int64_t outputBytes = outputSiteBytes(window);
    if (modernChoices.report) {
        savingsReportFile_ = writeSavingsReport(window, outputBytes);
        btnReport.enabled = !savingsReportFile_.empty();
    }
    reportSite(window, outputBytes);
}

void MainWindowModel::btnReportClick() {
    if (btnReport.enabled && !savingsReportFile_.empty())
        desktop().openInBrowser(platform::toHostPath(savingsReportFile_));
}

void MainWindowModel::runAutoPass(const std::string& stage, PassOverChecks& passOver) {
    showHourglass(desktop());
    resolveSaveDir(window);
    const OutputPlacement placement = outputPlacement(window); // the controls stay as they are for the pass
    std::size_t total = 0, done = 0;
    for (const ResourceEntry& row : site().resourceTable)
        total += row.selected ? 1 : 0;
    PageHold pageHold(window);
    Workbench bench{window, manual.Lead1, manual.Lead2, &pageHold};
    // Read from the pages before the pass edits them; the HEIGHT and WIDTH that an earlier pass
    // added give the picture's own size, which is never fitted.
    const DisplayedSizes shown = modernChoices.fit ? DisplayedSizes::of(site()) : DisplayedSizes{};
    for (std::size_t i = 0; i < site().resourceTable.slotCount(); ++i) {
        if (!site().resourceTable[i].selected)
            continue;
        const std::string path = site().resourceTable[i].path;
        pageHold.writeUnlessNextIs(site().resourceTable[i].page, equalsNoCase(site().resourceTable[i].kind, kindImage));
        window.lbliIndex.tag = std::to_string(i); // the current entry, for display
        const bool converted = guardedStep(window, path, "the picture could not be converted", [&] {
            desktop().showProgress({stage, ++done, total});
            window.pictureResults.visited(path);
            if (const auto reason = passOver.reasonFor(path)) {
                site().resourceTable[i].selected = false;
                window.pictureResults.passedOver(path, *reason);
            } else if (auto job = conversionJob(window, placement, i, modernChoices)) {
                job->shownAt = shown.largest(path);
                convertCurrentImage(bench, *job);
            }
        });
        if (!converted)
            dropResource(window, i, path);
    }
    pageHold.write();
    if (site().placedInSaveTree)
        placeUntouchedFiles(window);
    restoreCursor(desktop());
}

} // namespace kestrim

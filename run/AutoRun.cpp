#include "run/AutoRun.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "imaging/ConversionPrefetcher.h"
#include "platform/HostPath.h"
#include "platform/NonLinkPaths.h"
#include "platform/PathCompare.h"
#include "rewrite/Backups.h"
#include "rewrite/Conversion.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/DisplayedSizes.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/OverwriteRecord.h"
#include "rewrite/PageHold.h"
#include "rewrite/Removal.h"
#include "rewrite/TagRewrite.h"
#include "rewrite/TreePaths.h"
#include "run/NextFormats.h"
#include "run/RunGuards.h"
#include "run/RunStart.h"
#include "run/SavingsReport.h"
#include "run/SiteReport.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace kestrim {
namespace {

namespace fs = std::filesystem;

// One pass as the prefetcher is told of it: the converted file's naming and its quality.
struct PassAhead {
    PassKind pass;
    double quality = 0;
};

// The images the passes will load, in the order they will load them: for each pass in turn, the
// selected images that keep no GIF transparency or animation and have a destination. Each is to
// be encoded too unless its converted file is already there (the pass then keeps that file) or an
// earlier row writes the same file. The rows are looked at once for all the passes. A guess that
// turns out wrong only wastes work: the engine checks every prefetched result.
std::vector<imaging::PrefetchRequest>
passRequests(const RunContext& run, const std::vector<PassAhead>& passes, PassOverChecks& passOver) {
    std::vector<imaging::PrefetchRequest> requests;
    const PlacementMode mode = run.placement.mode;
    if (mode == PlacementMode::None || passes.empty())
        return requests;
    std::vector<std::vector<imaging::PrefetchRequest>> perPass(passes.size());
    std::vector<std::set<std::string>> targets(passes.size()); // path keys
    for (std::size_t i = 0; i < run.site.resourceTable.slotCount(); ++i) {
        const ResourceEntry& row = run.site.resourceTable[i];
        if (!row.selected || row.kind != ResourceKind::Image || passOver.reasonFor(row.path))
            continue;
        const auto dir = imageDestinationDir(run.placement, row);
        if (!dir)
            continue;
        for (std::size_t p = 0; p < passes.size(); ++p) {
            const auto target = convertedImageTarget(run.files, passes[p].pass, row.path, *dir);
            if (!target)
                continue;
            const bool saved =
                mode == PlacementMode::Overwrite ||
                (targets[p].insert(platform::pathKey(*target)).second && !fileExists(run.files, *target));
            const int factor = imaging::engineQualityFactor(passes[p].quality);
            perPass[p].push_back({row.path, saved ? std::optional<int>(factor) : std::nullopt});
        }
    }
    for (auto& pass : perPass)
        requests.insert(requests.end(), std::make_move_iterator(pass.begin()),
                        std::make_move_iterator(pass.end()));
    return requests;
}

// Decoding and encoding of a run's images on worker threads, attached to the engine for the run's
// duration. Both passes are announced at once, so that one decode of a picture makes its
// low-resolution and its replacement file. No workers are started when the run is to be done in
// turn.
class RunPrefetch {
  public:
    RunPrefetch(const platform::Files& files, std::vector<imaging::PrefetchRequest> requests,
                imaging::ImagingEngine& engine, unsigned workers)
        : engine_(engine) {
        if (workers == 0)
            return;
        prefetcher_ = std::make_unique<imaging::ConversionPrefetcher>(files, std::move(requests), workers,
                                                                      imaging::runLookaheadBytes);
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
bool untouchedFilesInPlace(const RunContext& run) {
    const SiteState& site = run.site;
    const std::string& saveDir = run.placement.saveDir;
    if (!site.placedInSaveTree)
        return false;
    std::error_code ec;
    const fs::path saveTree = fs::weakly_canonical(platform::toHostPath(saveDir), ec);
    if (ec)
        return false;
    // By the text (as the copies name their targets) or by the file system (links, "..").
    const auto insideSaveTree = [&](const std::string& path) {
        if (path.empty())
            return false;
        if (relativeBelow(saveDir, path))
            return true;
        const fs::path file = fs::weakly_canonical(platform::toHostPath(path), ec);
        const auto [treeEnd, fileAt] =
            std::mismatch(saveTree.begin(), saveTree.end(), file.begin(), file.end());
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

// One run's work once it has started.
class AutomaticRun {
  public:
    AutomaticRun(RunContext& run, const SlimOptions& options, const std::string& speed, RunCaller& caller,
                 RunReport& report)
        : run_(run), options_(options), speed_(speed), caller_(caller), report_(report), engine_(run.files),
          passOver_(run.files) {}

    void process() {
        const bool passed = options_.lowsrc || options_.replace;
        std::vector<imaging::PrefetchRequest> requests;
        // The work ahead is the plain encoding's: with the choices that change the encoding, the
        // engine does each picture itself (a decode ahead would only be done twice).
        const ModernChoices& modern = options_.modern;
        const bool ahead = options_.workers > 0 && !modern.progressive && !modern.fit && !modern.guard;
        if (passed) {
            clearOutputPages(run_);
            std::vector<PassAhead> passes;
            if (ahead && options_.lowsrc)
                passes.push_back({PassKind::LowSrc, lowsrcQuality()});
            if (ahead && options_.replace)
                passes.push_back({PassKind::Replace, replacementQuality});
            requests = passRequests(run_, passes, passOver_);
        }
        const RunPrefetch prefetch(run_.files, std::move(requests), engine_, options_.workers);
        const std::size_t pictures = selectedPictures();
        if (options_.lowsrc && !stopAsked())
            runPass(PassKind::LowSrc, lowsrcQuality(), "Low resolution pass");
        if (options_.replace && !stopAsked())
            runPass(PassKind::Replace, replacementQuality, "Replacement pass");
        if (options_.remove) {
            const RemovalCount removal = removeImagesFromSite(run_);
            if (removal.notReached > 0) {
                events::RunStopped stopped;
                stopped.removing = true;
                stopped.done = removal.done;
                stopped.notReached = removal.notReached;
                tellStopped(stopped);
            }
            return;
        }
        if (!stopAsked())
            offerNextFormats(run_, modern, options_.workers);
        // Each pass in the save tree ended by placing the untouched files; doing it again would copy
        // the same files over themselves.
        if (!(passed && untouchedFilesInPlace(run_)))
            placeUntouchedFiles(run_, options_.replace ? PassKind::Replace : PassKind::LowSrc);
        caller_.progress({}); // the passes are over: the report stands under the window's own title
        const OutputSize output = outputSiteSize(run_, modern.nextGeneration());
        report_.outputBytes = output.bytes;
        report_.todayBytes = output.todayBytes;
        if (modern.report)
            report_.savingsReport = writeSavingsReport(run_, speed_, output.bytes, output.todayBytes);
        if (stopped_)
            tellStopped(stoppedPictures(pictures));
        else
            caller_.tell(siteBusted(run_.site, output.bytes));
    }

  private:
    double lowsrcQuality() const { return options_.quality / 2; }

    // The user's stop, asked for between two pictures and between two steps of the run; once asked
    // for, the run does nothing more but make its output whole.
    bool stopAsked() {
        if (!stopped_ && caller_.stopRequested())
            stopped_ = true;
        return stopped_;
    }

    std::size_t selectedPictures() const {
        std::set<std::string> paths; // path keys
        for (const ResourceEntry& row : run_.site.resourceTable)
            if (row.selected && row.kind == ResourceKind::Image)
                paths.insert(platform::pathKey(row.path));
        return paths.size();
    }

    events::RunStopped stoppedPictures(std::size_t selected) const {
        events::RunStopped stopped;
        for (const PictureResult& result : run_.record.pictures) {
            if (!result.replacement.empty() || !result.lowsrc.empty())
                ++stopped.done;
            else if (result.passedOver)
                ++stopped.leftAsIs;
        }
        const std::size_t looked = stopped.done + stopped.leftAsIs;
        stopped.notReached = selected > looked ? selected - looked : 0;
        return stopped;
    }

    void tellStopped(events::RunStopped stopped) {
        report_.stopped = true;
        stopped.output = run_.placement.mode == PlacementMode::Overwrite ? run_.placement.indexDir
                                                                         : run_.placement.saveDir;
        caller_.tell(stopped);
    }

    void runPass(PassKind pass, double quality, const std::string& stage) {
        caller_.tell(events::PassStarted{pass});
        SiteState& site = run_.site;
        std::size_t total = 0, done = 0;
        for (const ResourceEntry& row : site.resourceTable)
            total += row.selected ? 1 : 0;
        PageHold pageHold(run_);
        // Read from the pages before the pass edits them; the HEIGHT and WIDTH that an earlier pass
        // added give the picture's own size, which is never fitted.
        const DisplayedSizes shown =
            options_.modern.fit ? DisplayedSizes::of(site, run_.files) : DisplayedSizes{};
        for (std::size_t i = 0; i < site.resourceTable.slotCount(); ++i) {
            if (!site.resourceTable[i].selected)
                continue;
            const std::string path = site.resourceTable[i].path;
            pageHold.writeUnlessNextIs(site.resourceTable[i].page,
                                       site.resourceTable[i].kind == ResourceKind::Image);
            if (stopAsked()) {
                pageHold.revert(); // a page the pass is in the middle of
                break;
            }
            const bool converted = guardedStep(run_.record, path, "the picture could not be converted", [&] {
                caller_.progress({stage, ++done, total, i});
                run_.record.pictures.visited(path);
                if (const auto reason = passOver_.reasonFor(path)) {
                    site.resourceTable[i].selected = false;
                    run_.record.pictures.passedOver(path, *reason);
                } else if (auto job = conversionJob(site, i, pass, quality, options_.modern)) {
                    job->shownAt = shown.largest(path);
                    convertCurrentImage(run_, engine_, *job, &pageHold);
                }
            });
            if (!converted)
                dropResource(run_, i, path);
        }
        pageHold.write();
        if (site.placedInSaveTree)
            placeUntouchedFiles(run_, pass);
    }

    RunContext& run_;
    const SlimOptions& options_;
    const std::string& speed_;
    RunCaller& caller_;
    RunReport& report_;
    imaging::ImagingEngine engine_;
    PassOverChecks passOver_;
    bool stopped_ = false;
};

// Backups first, whatever the checks then say; then the caller's own checks and the choices'.
bool startRun(RunContext& run, const SlimOptions& options, RunCaller& caller) {
    makeBackups(run);
    if (!caller.startChecksPass())
        return false;
    std::optional<events::StartRefusal> refusal;
    if (!options.lowsrc && !options.replace && !options.remove)
        refusal = events::StartRefusal::NoReplacementOption;
    else
        refusal = saveDirGiven(options.output);
    if (!refusal)
        return true;
    caller.tell(events::StartRefused{*refusal});
    return false;
}

} // namespace

RunReport runAutomatic(SiteState& site, const SlimOptions& options, const std::string& speed,
                       platform::Files& files, RunCaller& caller) {
    RunReport report;
    RunContext run{site, files, caller, outputPlacement(options.output, site.indexDir), report.record};
    std::unique_ptr<platform::RunLock> lock, saveDirLock;
    const platform::NonLinkPaths nonLinks; // the run resolves each picture's and page's place many times
    report.ranToEnd = guardedStep(report.record, "", "the run stopped", [&] {
        report.started = saveDirAccepted(run) && siteLocked(run, lock) && startRun(run, options, caller) &&
                         saveDirClaimed(run, saveDirLock);
        if (report.started)
            AutomaticRun(run, options, speed, caller, report).process();
    });
    // Also after a run that stopped part way: the pages are as it left them.
    if (report.started)
        guardedStep(report.record, "", "the run stopped", [&] { recordOverwrittenPages(run); });
    return report;
}

} // namespace kestrim

// The toolbar's Open: the open dialog, the site's scan and its listing with the estimate.
#include "ui/main/MainWindowModel.h"

#include "core/Paths.h"
#include "core/ScopeExit.h"
#include "core/Text.h"
#include "platform/FolderHandles.h"
#include "platform/HostPath.h"
#include "platform/Settings.h"
#include "scan/OpenSite.h"
#include "scan/PageScan.h"

namespace kestrim {
namespace {

OpenFileRequest indexFileRequest() {
    OpenFileRequest request;
    request.title = "Open Index HTML File";
    request.filterName = "HTML Files (*.htm)";
    request.filterPatterns = "*.htm; *.html";
    request.initialDirectory = platform::readSetting("General", "HTMLDir");
    return request;
}

} // namespace

void MainWindowModel::openIndexFileClick() {
    // The toolbar takes no focus, so the mark box may not have been checked on leaving it.
    if (busy_ || !standard.markSizeAccepted())
        return;
    manual.endWalk();
    scan::resetSiteState(site);
    processing.forgetForOpening();
    const std::optional<std::string> chosen = desktop().chooseOpenFile(indexFileRequest());
    if (!chosen)
        return;
    openChosenIndex(*chosen);
    afterOpening();
}

void MainWindowModel::openPathClick(const std::string& hostPath) {
    if (busy_ || !standard.markSizeAccepted())
        return;
    manual.endWalk();
    scan::resetSiteState(site);
    processing.forgetForOpening();
    openChosenIndex(hostPath);
    afterOpening();
}

void MainWindowModel::openChosenIndex(const std::string& hostPath) {
    const std::string path = platform::toSystemPath(hostPath);
    const std::string directory = directoryPart(files_, path);
    if (equalsNoCase(platform::readSetting("General", "OpenOption"), "last"))
        platform::writeSetting("General", "HTMLDir", platform::toHostPath(directory));
    showHourglass(desktop());
    busy_ = true;
    const ScopeExit idleAgain([this] { busy_ = false; });
    const CrawlScope scope = processing.whatToBust;
    bool readWhole = true;
    runOffThread([&](RunCaller& caller) {
        const platform::FolderHandles folders; // the opening reads many files in few folders
        readWhole = scan::openSite(site, files_, caller, path, directory, scope);
    });
    if (!readWhole) {
        scan::resetSiteState(site); // an opening stopped half way opens nothing
        standard.clearListing();
        restoreCursor(desktop());
        return;
    }
    showListing();
    restoreCursor(desktop());
}

void MainWindowModel::showListing() {
    site.siteLoaded = true;
    const int overCount = standard.listResources();
    standard.showDownloadEstimate();
    if (site.absoluteRefsFound) {
        // A refused site is not open: the buttons an earlier opening enabled would start on nothing.
        standard.btnKestrim.enabled = false;
        standard.btnManual.enabled = false;
    }
    if (overCount == 0)
        tell(events::NothingOverMark{});
}

void MainWindowModel::afterOpening() {
    advanced.rbJpegClick(0);
    manual.rbcompressClick(0);
    processing.replaceOption = ReplaceOption::Replace;
    processing.qualityText = "80";
    processing.qualityIndex = 0;
    processing.compressionChosen = true;
}

} // namespace kestrim

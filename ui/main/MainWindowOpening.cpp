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
#include "ui/main/RecentSites.h"

#include <algorithm>

namespace kestrim {
namespace {

// The dialog starts in the directory the Options keep (the default one, or with "Open in last used
// Directory" the last one a page was opened from); where they keep none, in the folder of the page
// opened last. Its history holds the folders of the recent sites.
OpenFileRequest indexFileRequest(const platform::Files& files, const std::vector<std::string>& recentSites) {
    OpenFileRequest request;
    request.title = "Open Index HTML File";
    request.filterName = "HTML Files (*.htm)";
    request.filterPatterns = "*.htm; *.html";
    request.initialDirectory = platform::readSetting("General", "HTMLDir");
    if (request.initialDirectory.empty())
        request.initialDirectory = lastOpenedFolder(files);
    for (const std::string& page : recentSites) {
        const std::string folder = platform::toHostPath(directoryPart(files, platform::toSystemPath(page)));
        if (std::find(request.history.begin(), request.history.end(), folder) == request.history.end())
            request.history.push_back(folder);
    }
    return request;
}

bool isPageName(std::string_view systemPath) {
    const std::string extension = extensionPart(fileNamePart(systemPath));
    return equalsNoCase(extension, "htm") || equalsNoCase(extension, "html");
}

} // namespace

void MainWindowModel::openIndexFileClick() {
    // The toolbar takes no focus, so the mark box may not have been checked on leaving it.
    if (busy_ || !standard.markSizeAccepted())
        return;
    manual.endWalk();
    scan::resetSiteState(site);
    processing.forgetForOpening();
    const std::optional<std::string> chosen = desktop().chooseOpenFile(indexFileRequest(files_, recentSites));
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

void MainWindowModel::refreshRecentSites() { recentSites = readRecentSites(files_); }

void MainWindowModel::openRecentClick(std::size_t index) {
    if (index < recentSites.size())
        openPathClick(std::string(recentSites[index]));
}

bool MainWindowModel::acceptsDroppedFile(const std::string& hostPath) const {
    const std::string path = platform::toSystemPath(hostPath);
    return !busy_ && isPageName(path) && !files_.isDirectory(path);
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
    rememberRecentSite(files_, hostPath);
    refreshRecentSites();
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

/*
 * Opens a site from its index page: the state is reset, the page and perhaps the whole site are
 * scanned into it, and the result is listed in the window. The dialog and the direct path differ
 * only in how the file is named and share everything after that. The steps hand results on through
 * SiteState, so their order matters.
 */
#include "scan/OpenIndex.h"

#include "core/Paths.h"
#include "core/Settings.h"
#include "core/Text.h"
#include "platform/FolderHandles.h"
#include "platform/HostPath.h"
#include "scan/Crawl.h"
#include "scan/Listing.h"
#include "scan/PageScan.h"

namespace kestrim::scan {
namespace {

OpenFileRequest indexFileRequest() {
    OpenFileRequest request;
    request.title = "Open Index HTML File";
    request.filterName = "HTML Files (*.htm)";
    request.filterPatterns = "*.htm; *.html";
    request.initialDirectory = readSetting("General", "HTMLDir");
    return request;
}

std::string withSeparator(std::string dir) {
    if (!endsInSeparator(dir))
        dir += '\\';
    return dir;
}

void scanSite(SiteWindow& window) {
    SiteState& site = window.site;
    // The reset leaves this flag alone, and a true value left from an earlier opening would make
    // scanPage empty the state and give up on the first page.
    site.absoluteRefsFound = false;
    scanPage(site, window.desktop, site.indexFile);
    site.siteCrawled = equalsNoCase(site.whatToBust, "All");
    if (site.siteCrawled)
        crawlSite(site, window.desktop);
}

void showListing(SiteWindow& window) {
    SiteState& site = window.site;
    // Must come before listResources, which returns at once while no site is loaded.
    site.siteLoaded = true;
    // listResources only adds to this count and the reset does not touch it, so without the zero
    // an earlier opening's count would carry over.
    site.overCount = 0;
    listResources(window);
    showDownloadEstimate(window);
    if (site.absoluteRefsFound) {
        // A refused site is not open: the buttons an earlier opening enabled would start on nothing.
        window.btnKestrim.enabled = false;
        window.btnManual.enabled = false;
    }
    if (site.overCount == 0)
        window.desktop.messageBox(
            "There are no images in the selected HTML file(s) that are over the mark size.",
            "No Images to Bust.");
}

// Everything the Open button does once the user has chosen the file.
void scanChosenIndex(SiteWindow& window, const std::string& hostPath) {
    SiteState& site = window.site;
    const std::string path = platform::toSystemPath(hostPath);
    const std::string directory = directoryPart(path);
    if (equalsNoCase(readSetting("General", "OpenOption"), "last"))
        writeSetting("General", "HTMLDir", platform::toHostPath(directory));
    site.indexFile = path;
    showHourglass(window.desktop);
    site.indexDir = withSeparator(directory);
    {
        const platform::FolderHandles folders; // the opening reads many files in few folders
        scanSite(window);
        showListing(window);
    }
    restoreCursor(window.desktop);
}

} // namespace

bool openIndexFile(SiteWindow& window) {
    resetSiteState(window.site);
    const std::optional<std::string> chosen = window.desktop.chooseOpenFile(indexFileRequest());
    if (!chosen)
        return false;
    scanChosenIndex(window, *chosen);
    return true;
}

void openIndexPath(SiteWindow& window, const std::string& hostPath) {
    resetSiteState(window.site);
    scanChosenIndex(window, hostPath);
}

} // namespace kestrim::scan

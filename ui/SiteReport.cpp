#include "ui/SiteReport.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostPath.h"
#include "rewrite/Placement.h"
#include "scan/Listing.h"
#include "scan/PageScan.h"

namespace kestrim {
namespace {

// The output holds every page its pages link, also pages the opening never scanned. One of them
// with an absolute file reference would have the scan refuse the whole output site (a message
// box after a run that went well, and 0 Kb): such a page counts by its own size, unscanned.
void crawlOutputSite(SiteState& report, Desktop& desktop) {
    for (std::size_t slot = 0; slot <= report.pageList.lastSlot(); ++slot) {
        const std::string page = report.pageList[slot]; // a copy: the scan appends to the list
        if (!scan::holdsFileUrl(readWholeFile(page)))
            scan::scanPageIfExists(report, desktop, page);
    }
}

} // namespace

std::int64_t outputSiteBytes(SiteWindow& window) {
    SiteState report;
    report.whatToBust = window.site.whatToBust;
    // In overwrite mode the output site is the site itself, rewritten or not.
    report.indexFile = placementMode(window) == PlacementMode::Overwrite ? window.site.indexFile
                                                                          : outputPagePath(window, window.site.indexFile);
    report.indexDir = directoryPart(report.indexFile);
    scan::scanPage(report, window.desktop, report.indexFile);
    // The save tree also holds the pages the index links, for the output to be whole; an opening
    // that did not crawl counted those by their own size alone, and so does the report.
    if (window.site.siteCrawled)
        crawlOutputSite(report, window.desktop);
    return scan::existingFilesBytes(report);
}

std::string siteReportText(std::int64_t totalBytes, const SlotList<std::string>& outsideImages) {
    const long long kilobytes = roundHalfEven(static_cast<double>(totalBytes) / 1024.0);
    std::string text = "Your Site has been compressed.  All Images have had Height, Width and Alt attributes added.\n"
                       "The total size of your site in compressed form is " +
                       std::to_string(kilobytes) + " Kb.\n";
    if (outsideImages.entryCount() == 0)
        return text;
    text += "\nHowever, some files could not be busted, because they are not in a subdirectory of the directory "
            "where the index html file lives.  They are: \n\n";
    for (const std::string& path : outsideImages)
        if (!path.empty())
            text += platform::toHostPath(path) + ", \n";
    return text;
}

void reportSite(SiteWindow& window) { reportSite(window, outputSiteBytes(window)); }

void reportSite(SiteWindow& window, std::int64_t outputBytes) {
    window.desktop.messageBox(siteReportText(outputBytes, window.site.outsideImages), "Kestrim Site Busted!");
}

void showRunFailures(SiteWindow& window) {
    if (!window.runFailures.empty())
        window.desktop.messageBox(runFailuresText(window.runFailures), "Kestrim Errors", MessageIcon::Exclamation);
}

} // namespace kestrim

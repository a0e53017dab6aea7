#include "run/SiteReport.h"

#include "core/Paths.h"
#include "rewrite/Placement.h"
#include "scan/Listing.h"
#include "scan/PageScan.h"

namespace kestrim {
namespace {

// The output holds every page its pages link, also pages the opening never scanned. One of them
// with an absolute file reference would have the scan refuse the whole output site (a message
// after a run that went well, and 0 Kb): such a page counts by its own size, unscanned.
void crawlOutputSite(SiteState& report, const platform::Files& files, EventSink& events) {
    scan::PageBuffers buffers;
    for (std::size_t slot = 0; slot <= report.pageList.lastSlot(); ++slot) {
        const std::string page = report.pageList[slot]; // a copy: the scan appends to the list
        if (!scan::holdsFileUrl(readWholeFile(files, page)))
            scan::scanPageIfExists(report, files, events, page, buffers);
    }
}

} // namespace

std::int64_t outputSiteBytes(RunContext& run) {
    SiteState report;
    // In overwrite mode the output site is the site itself, rewritten or not.
    report.indexFile = run.placement.mode == PlacementMode::Overwrite
                           ? run.site.indexFile
                           : outputPagePath(run.placement, run.record.pagesWithoutBackup, run.site.indexFile);
    report.indexDir = directoryPart(run.files, report.indexFile);
    scan::scanPage(report, run.files, run.events, report.indexFile);
    // The save tree also holds the pages the index links, for the output to be whole; an opening
    // that did not crawl counted those by their own size alone, and so does the report.
    if (run.site.siteCrawled)
        crawlOutputSite(report, run.files, run.events);
    return scan::existingFilesBytes(report, run.files);
}

events::SiteBusted siteBusted(const SiteState& site, std::int64_t outputBytes) {
    events::SiteBusted report{outputBytes, {}};
    for (const std::string& path : site.outsideImages)
        if (!path.empty())
            report.outsideImages.push_back(path);
    return report;
}

} // namespace kestrim

#include "run/SiteReport.h"

#include "core/Paths.h"
#include "platform/PathCompare.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"
#include "scan/Listing.h"
#include "scan/PageScan.h"

#include <algorithm>
#include <unordered_map>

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

// The size each output file counts at for today's browsers, where it differs from its own.
std::unordered_map<std::string, std::int64_t> todaySizes(const RunContext& run) {
    const platform::Files& files = run.files;
    const auto length = [&](const std::string& path) {
        return static_cast<std::int64_t>(files.length(path).value_or(0));
    };
    std::unordered_map<std::string, std::int64_t> sizes; // by the output file's path key
    for (const PictureResult& result : run.record.pictures) {
        if (!result.lowsrc.empty())
            sizes[platform::pathKey(result.lowsrc)] = 0;
        if (result.webp.empty() && result.avif.empty())
            continue;
        std::string shown = result.replacement;
        if (shown.empty())
            shown = run.placement.mode == PlacementMode::Overwrite
                        ? result.path
                        : mirroredPath(run.placement.saveDir, run.placement.indexDir, result.path).value_or("");
        std::int64_t smallest = length(shown);
        for (const std::string& offered : {result.webp, result.avif})
            if (!offered.empty() && files.length(offered))
                smallest = std::min(smallest, length(offered));
        sizes[platform::pathKey(shown)] = smallest;
    }
    return sizes;
}

} // namespace

OutputSize outputSiteSize(RunContext& run, bool countToday) {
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
    OutputSize size{scan::existingFilesBytes(report, run.files), std::nullopt};
    if (!countToday)
        return size;
    const auto sizes = todaySizes(run);
    std::int64_t today = size.bytes;
    for (const ResourceEntry& row : report.resourceTable) {
        const auto found = row.empty() ? sizes.end() : sizes.find(platform::pathKey(row.path));
        if (found != sizes.end())
            if (const auto bytes = run.files.length(row.path))
                today -= static_cast<std::int64_t>(*bytes) - found->second;
    }
    size.todayBytes = today;
    return size;
}

events::SiteBusted siteBusted(const SiteState& site, std::int64_t outputBytes) {
    events::SiteBusted report{outputBytes, {}};
    for (const std::string& path : site.outsideImages)
        if (!path.empty())
            report.outsideImages.push_back(path);
    return report;
}

} // namespace kestrim

/*
 * Opens a site for the batch commands and judges whether it can be worked on. openSite() resets
 * the state, scans the index page or the whole site, and lists what was found; without a listing,
 * callers return the status from stoppedWhileOpening().
 */
#include "batch/OpenSite.h"

#include "batch/Commands.h"

#include "core/Paths.h"
#include "platform/FolderHandles.h"
#include "platform/HostPath.h"
#include "scan/OpenSite.h"
#include "scan/PageScan.h"

#include <filesystem>

namespace kestrim::batch {

std::string absoluteHostPath(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    // Falls back to the path as given when it cannot be made absolute. The tidying works on the
    // text alone: "/s/a/../i.htm" becomes "/s/i.htm" without a look at the disk.
    return ec ? path : absolute.lexically_normal().string();
}

std::optional<scan::Listing> openSite(SiteState& site, const platform::Files& files, WorkCaller& events,
                                      const OpenOptions& options) {
    scan::resetSiteState(site);
    const std::string index = platform::toSystemPath(absoluteHostPath(options.index));
    const platform::FolderHandles folders; // the opening reads many files in few folders
    if (!scan::openSite(site, files, events, index, directoryPart(files, index),
                        options.all ? CrawlScope::WholeSite : CrawlScope::IndexPage))
        return std::nullopt; // half read: no site to list
    site.siteLoaded = true;
    // A missing listing is replaced by a default one, so nullopt from this function means only
    // that the opening did not finish.
    scan::Listing listing = scan::listResources(site, files, events, scan::markKilobytes(options.markSize))
                                .value_or(scan::Listing{});
    if (listing.overCount == 0)
        events.tell(events::NothingOverMark{});
    return listing;
}

bool mayBeSlimmed(const SiteState& site, const scan::Listing& listing) {
    return listing.overCount > 0 && !site.absoluteRefsFound;
}

int stoppedWhileOpening(std::ostream& err) {
    err << "kestrim-batch: stopped while reading the site; nothing was written\n";
    return exitInterrupted;
}

} // namespace kestrim::batch

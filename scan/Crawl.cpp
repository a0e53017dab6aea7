#include "scan/Crawl.h"

#include "scan/PageScan.h"

namespace kestrim::scan {

bool crawlSite(SiteState& site, const platform::Files& files, WorkCaller& events) {
    PageBuffers buffers;
    for (std::size_t slot = 0; slot <= site.pageList.lastSlot(); ++slot) {
        if (events.stopRequested())
            return false;
        // A copy: scanning appends to the list and may move its slots.
        const std::string page = site.pageList[slot];
        scanPageIfExists(site, files, events, page, buffers);
        // Every 64th page: showing each of many thousand small pages would cost more than reading it.
        if (slot % 64 == 63)
            events.progress({"Reading the site", slot + 1, site.pageList.lastSlot() + 1, 0, "page"});
    }
    return true;
}

} // namespace kestrim::scan

#include "scan/Crawl.h"

#include "scan/PageScan.h"

namespace kestrim::scan {

void crawlSite(SiteState& site, const platform::Files& files, EventSink& events) {
    PageBuffers buffers;
    for (std::size_t slot = 0; slot <= site.pageList.lastSlot(); ++slot) {
        // A copy: scanning appends to the list and may move its slots.
        const std::string page = site.pageList[slot];
        scanPageIfExists(site, files, events, page, buffers);
    }
}

} // namespace kestrim::scan

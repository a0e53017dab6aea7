/*
 * Stores the index paths in the site state, scans the index page, then crawls on from there only
 * for the whole-site scope.
 */
#include "scan/OpenSite.h"

#include "core/Paths.h"
#include "scan/Crawl.h"
#include "scan/PageScan.h"

namespace kestrim::scan {

bool openSite(SiteState& site, const platform::Files& files, WorkCaller& events, const std::string& indexFile,
              const std::string& indexDirectory, CrawlScope scope) {
    site.indexFile = indexFile;
    site.indexDir = indexDirectory;
    if (!endsInSeparator(site.indexDir))
        site.indexDir += '\\';
    site.absoluteRefsFound = false;
    scanPage(site, files, events, site.indexFile);
    // Set before the crawl starts, so here it records the scope asked for, not a finished crawl;
    // an index-only opening returns true without crawling.
    site.siteCrawled = scope == CrawlScope::WholeSite;
    return !site.siteCrawled || crawlSite(site, files, events);
}

} // namespace kestrim::scan

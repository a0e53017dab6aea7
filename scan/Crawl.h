#pragma once
#include "core/Desktop.h"
#include "core/SiteState.h"

namespace kestrim::scan {

// Scans every existing page of pageList, breadth-first in order of discovery, while the scans
// append to it. pageList holds each path once, so each page is scanned at most once (the index
// page a second time only when a page links back to it). A refused page empties the list and
// ends the crawl.
void crawlSite(SiteState& site, Desktop& desktop);

} // namespace kestrim::scan

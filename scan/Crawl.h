#pragma once
#include "core/Desktop.h"
#include "core/SiteState.h"

namespace kestrim::scan {

// Scans every existing page of pageList, breadth-first in order of discovery, while the scans
// append to it. A page is one page by the file its path leads to: each file is scanned at most
// once, the index page included, however many paths (through folder links) lead to it. A refused
// page empties the list and ends the crawl.
void crawlSite(SiteState& site, Desktop& desktop);

} // namespace kestrim::scan

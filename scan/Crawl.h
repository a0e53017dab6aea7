#pragma once
#include "core/RunEvents.h"
#include "core/SiteState.h"
#include "platform/Files.h"

namespace kestrim::scan {

// Scans every existing page of pageList, breadth-first in order of discovery, while the scans
// append to it. A page is one page by the file its path leads to: each file is scanned at most
// once, the index page included, however many paths (through folder links) lead to it. A refused
// page empties the list and ends the crawl. A stop the caller asks for ends it between two pages,
// the crawl unfinished: false, and the caller is to take no site from it.
bool crawlSite(SiteState& site, const platform::Files& files, WorkCaller& events);

} // namespace kestrim::scan

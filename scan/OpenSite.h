#pragma once
#include "core/RunEvents.h"
#include "core/SiteState.h"
#include "platform/Files.h"

#include <string>

namespace kestrim::scan {

// Opens the site of the index page (system form) into a state that resetSiteState emptied: scans
// the index page and, for the whole site, every page it leads to. The state then names the index
// file and its directory (`indexDirectory`, as directoryPart gave it, ending in a backslash). A
// page with absolute file references refuses the site: the state is emptied again and
// absoluteRefsFound is set. False when a stop the caller asked for cut the crawl short: the state
// is then no site to list or slim.
bool openSite(SiteState& site, const platform::Files& files, WorkCaller& events,
              const std::string& indexFile, const std::string& indexDirectory, CrawlScope scope);

} // namespace kestrim::scan

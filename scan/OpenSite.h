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
// absoluteRefsFound is set.
void openSite(SiteState& site, const platform::Files& files, EventSink& events, const std::string& indexFile,
              const std::string& indexDirectory, CrawlScope scope);

} // namespace kestrim::scan

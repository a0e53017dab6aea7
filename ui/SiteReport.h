#pragma once
#include "core/SiteWindow.h"

#include <cstdint>
#include <string>

namespace kestrim {

// Counts the output site as the opening counted the site: its index page and, when the opening
// crawled, every page reached from it, with tables of its own, leaving the site state's tables
// and the resource list as they are. Bytes of every existing resource row and every existing page.
std::int64_t outputSiteBytes(SiteWindow& window);

// The text of the "Site Busted!" report.
std::string siteReportText(std::int64_t totalBytes, const SlotList<std::string>& outsideImages);

// Shows the report of the output site.
void reportSite(SiteWindow& window);
// The same with the output site counted already (outputSiteBytes).
void reportSite(SiteWindow& window, std::int64_t outputBytes);

// Shows what failed during the run, when anything did, in a box of its own ("Kestrim Errors").
void showRunFailures(SiteWindow& window);

} // namespace kestrim

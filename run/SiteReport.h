#pragma once
#include "core/RunEvents.h"
#include "rewrite/RunContext.h"

#include <cstdint>

namespace kestrim {

// Counts the output site as the opening counted the site: its index page and, when the opening
// crawled, every page reached from it, with tables of its own, leaving the site state's tables as
// they are. Bytes of every existing resource row and every existing page. What the scan meets is
// told as at an opening.
std::int64_t outputSiteBytes(RunContext& run);

// The run's report for an output site of so many bytes, naming the pictures that lie outside the
// index directory.
events::SiteBusted siteBusted(const SiteState& site, std::int64_t outputBytes);

} // namespace kestrim

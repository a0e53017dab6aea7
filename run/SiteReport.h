#pragma once
#include "core/RunEvents.h"
#include "rewrite/RunContext.h"

#include <cstdint>
#include <optional>

namespace kestrim {

// The size of the output site, and the size a browser of today loads of it.
struct OutputSize {
    std::int64_t bytes = 0;
    // Asked for: each file an IMG shows counted at the size of the smallest source its <picture>
    // offers, and the low-resolution copies, which today's browsers never load, not at all.
    std::optional<std::int64_t> todayBytes;
};

// Counts the output site as the opening counted the site: its index page and, when the opening
// crawled, every page reached from it, with tables of its own, leaving the site state's tables as
// they are. Bytes of every existing resource row and every existing page. What the scan meets is
// told as at an opening.
OutputSize outputSiteSize(RunContext& run, bool countToday);

// The run's report for an output site of so many bytes, naming the pictures that lie outside the
// index directory.
events::SiteBusted siteBusted(const SiteState& site, std::int64_t outputBytes);

} // namespace kestrim

#pragma once

namespace kestrim {

// Choices beyond the slimming for the browsers of the 1990s, for what today's browsers reward. All
// are off by default, and with all of them off every output file is what it is without them.
struct ModernChoices {
    bool progressive = false; // replacement JPEGs drawn coarse to fine (progressive, optimised scans)
    bool lazy = false;        // rewritten IMG tags after a page's first two load and decode lazily
    bool fit = false;         // replacements made at twice the size the pages show them, at most the original's
    bool guard = false;       // a replacement visibly worse than its original is not used
    bool report = false;      // the savings report kestrim-report.html in the output after every run
    bool operator==(const ModernChoices&) const = default;
};

} // namespace kestrim

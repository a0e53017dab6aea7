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
    // Next-generation formats: each picture a run handles is offered to today's browsers as a WebP
    // and an AVIF file beside its IMG, in a <picture> element, where one is smaller.
    bool webp = false;
    bool avif = false;
    bool nextGeneration() const { return webp || avif; }
    bool operator==(const ModernChoices&) const = default;
};

} // namespace kestrim

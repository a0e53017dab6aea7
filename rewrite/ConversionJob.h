#pragma once
#include "core/ModernChoices.h"
#include "core/SiteWindow.h"
#include "rewrite/DisplayedSizes.h"
#include "rewrite/Placement.h"

#include <cstddef>
#include <optional>
#include <string>

// The values a pass works with, read from the window once instead of at every step.
namespace kestrim {

// What converting one entry needs.
struct ConversionJob {
    std::size_t index = 0; // the entry's row in resourceTable
    ResourceEntry entry;
    OutputPlacement placement;
    double quality = 0;        // percent, the number the quality text begins with
    std::string replaceOption; // "replace" or "lowsrc"
    ModernChoices choices;
    std::optional<PixelSize> shownAt; // the largest size the pages show the image at, for fitting
};

// The job for the row at `index` with the pass's placement and choices and the site's quality and
// replace option; nullopt when the index names no row (row 0 is never an entry, as for lbliIndex).
std::optional<ConversionJob> conversionJob(const SiteWindow& window, const OutputPlacement& placement,
                                           std::size_t index, const ModernChoices& choices = {});

} // namespace kestrim

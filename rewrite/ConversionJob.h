#pragma once
#include "core/ModernChoices.h"
#include "core/SiteState.h"
#include "core/SlimOptions.h"
#include "rewrite/DisplayedSizes.h"

#include <cstddef>
#include <optional>

// The values a pass works with for one picture, fixed once for the pass instead of at every step.
namespace kestrim {

struct ConversionJob {
    std::size_t index = 0; // the entry's row in resourceTable
    ResourceEntry entry;
    PassKind pass = PassKind::Replace;
    double quality = 0; // percent
    ModernChoices choices;
    std::optional<PixelSize> shownAt; // the largest size the pages show the image at, for fitting
};

// The job for the row at `index`; nullopt when the index names no row (row 0 is never an entry).
std::optional<ConversionJob> conversionJob(const SiteState& site, std::size_t index, PassKind pass, double quality,
                                           const ModernChoices& choices = {});

} // namespace kestrim

/*
 * Turns one table row and the site's current settings into a job, or refuses an unusable index.
 */
#include "rewrite/ConversionJob.h"

#include "core/Text.h"

namespace kestrim {

std::optional<ConversionJob> conversionJob(const SiteWindow& window, const OutputPlacement& placement,
                                           std::size_t index, const ModernChoices& choices) {
    const auto& site = window.site;
    if (index < 1 || !site.resourceTable.validSlot(index) || site.resourceTable[index].empty())
        return std::nullopt;
    // shownAt is left empty here, so saveOptions resamples nothing unless a caller sets it.
    return ConversionJob{index, site.resourceTable[index], placement, leadingNumber(site.qualityText),
                         site.replaceOption, choices};
}

} // namespace kestrim

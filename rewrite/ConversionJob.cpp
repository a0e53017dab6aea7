/*
 * Copies one filled table row into a job of its own, with shownAt left empty, so that no fitting
 * happens until it is set.
 */
#include "rewrite/ConversionJob.h"

namespace kestrim {

std::optional<ConversionJob> conversionJob(const SiteState& site, std::size_t index, PassKind pass, double quality,
                                           const ModernChoices& choices) {
    if (index < 1 || !site.resourceTable.validSlot(index) || site.resourceTable[index].empty())
        return std::nullopt;
    return ConversionJob{index, site.resourceTable[index], pass, quality, choices, std::nullopt};
}

} // namespace kestrim

/*
 * Turns setting and quality texts into values for processing; a scope text other than "All" means
 * the index page.
 */
#include "ui/main/ProcessingState.h"

#include "core/Text.h"

namespace kestrim {

CrawlScope crawlScopeOf(const std::string& whatToBust) {
    return equalsNoCase(whatToBust, "All") ? CrawlScope::WholeSite : CrawlScope::IndexPage;
}

std::string halfQualityText(const std::string& qualityText) {
    return generalText(leadingNumber(qualityText) / 2.0, 15);
}

} // namespace kestrim

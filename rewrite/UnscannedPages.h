#pragma once
#include "core/SiteWindow.h"

#include <string>
#include <unordered_set>

namespace kestrim {

// Pages whose references are in the resource table: the index page and every page that has a row.
std::unordered_set<std::string> scannedPages(const SiteState& site);

// A page copied into the output unchanged without having been scanned (the crawl did not cover the
// whole site) still shows its pictures: the local files it refers to are copied beside it.
void copyFilesOfUnscannedPage(SiteWindow& window, const std::string& page);

} // namespace kestrim

#pragma once
#include "core/RunFailure.h"
#include "platform/Files.h"
#include "rewrite/SiteReferences.h"

#include <string>
#include <vector>

// Taking away the files that overwrite runs left beside a site's pictures, once the pages that
// showed them are restored.
namespace kestrim {

// Removes each regular file that the program wrote beside a GIF or JPEG (isOwnNewFile) and that no
// page refers to `after` the restore, in the directory of each file the pages referred to `before`
// or `after` it. Only directories inside the index directory are looked into, and none that lies
// in a save directory (below a folder of the site that holds an output mark): a save tree's pages
// are no pages of the site, and its files are theirs. A link is never removed, nor is what it
// leads to. What is removed goes to `removed`, what could not be to `notRemoved`.
void removeUnreferencedOwnFiles(platform::Files& files, const std::string& indexDir,
                                const SiteReferences& before, const SiteReferences& after,
                                std::vector<std::string>& removed, RunFailures& notRemoved);

// A page refers to a JPEG, WebP or AVIF file that carries the program's stamp.
bool refersToOwnFile(const platform::Files& files, const SiteReferences& references);

} // namespace kestrim

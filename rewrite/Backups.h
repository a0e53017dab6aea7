#pragma once
#include "core/SiteWindow.h"

#include <string>
#include <string_view>

namespace kestrim {

// The backup name of a page: its name up to the last dot, then ".bak" (C:\site\index.htm gives
// C:\site\index.bak). A dot in a directory name is not an extension.
std::string backupName(std::string_view page);

// Copies indexFile and every page of pageList below the index directory to its backup. When two
// pages would share one backup name (index.htm and index.html), the first keeps it and the later
// one gets its full name followed by ".bak" (index.html.bak), so no backup is lost.
void makeBackups(SiteWindow& window);

} // namespace kestrim

#pragma once
#include "tests/support/TempDir.h"

#include <map>
#include <string>
#include <vector>

// The small sites that the run service's tests and the main window's tests both slim, written
// below a temporary directory. They hold no window: each test binary opens them its own way.
namespace kestrim::test {

// A site with the cases the automatic run has to handle, below site/: pages in a subdirectory, a
// photo used by two pages, a transparent and an animated GIF, an image map, an applet, an image
// outside the index directory (outside/far.jpg) and a missing image. Returns the site as written,
// by each file's path below site/.
std::map<std::string, std::string> writeAutoSite(const TempDir& dir);

// A site below site/ whose index page shows a GIF thumbnail (img/lola.gif) and a logo, and whose
// other page (more.htm) shows the JPEG of the thumbnail's name (img/lola.jpg) and the logo again.
void writeLookalikeSite(const TempDir& dir);

// The SRC and HREF values of the pages below `tree` that name no file there, as "page: value": a
// slimmed site must have none.
std::vector<std::string> brokenReferences(const TempDir& dir, const std::string& tree);

} // namespace kestrim::test

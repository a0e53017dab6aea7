#pragma once
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/ui/MainWindowFixture.h"

#include <map>
#include <string>

namespace kestrim::test {

// A small site with the cases the automatic run has to handle: pages in a subdirectory, a photo
// used by two pages, a transparent and an animated GIF, an image map, an applet, an image outside
// the index directory and a missing image.
class AutoSiteFixture : public MainWindowFixture {
protected:
    AutoSiteFixture();

    // Opens site/index.htm with every page crawled and every file over the 1 Kb mark.
    void openSite();
    // The relative path of every file below `relative`, with its bytes.
    std::map<std::string, std::string> tree(const std::string& relative) const { return dir.tree(relative); }
    std::string host(const std::string& relative) const { return dir.hostPath(relative); }
    std::vector<std::string> captions() const { return desktop.captions(); }

    std::map<std::string, std::string> originals; // the site as written, file by file
};

} // namespace kestrim::test

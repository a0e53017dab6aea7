#pragma once
#include "tests/run/RunFixture.h"
#include "tests/ui/main/SiteFixture.h"

#include <map>
#include <string>

namespace kestrim::test {

// The automatic run's site (writeAutoSite), opened with every page crawled and every file over
// the 1 Kb mark.
class AutoSite : public RunFixture {
protected:
    AutoSite() : originals(writeAutoSite(dir)) {}

    // The original text of the page (below site/) with the first `from` of each edit replaced by
    // its `to`, then `writes` line ends, one for each time the run wrote the page.
    std::string edited(const std::string& page, const std::vector<std::pair<std::string, std::string>>& edits,
                       int writes) const;
    // The ALT size of a picture below site/, in Kb.
    std::string altKb(const std::string& picture) const;

    std::map<std::string, std::string> originals; // the site as written, below site/
};

} // namespace kestrim::test

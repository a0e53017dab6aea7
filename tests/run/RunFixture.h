#pragma once
#include "core/SiteState.h"
#include "core/SlimOptions.h"
#include "platform/DiskFiles.h"
#include "run/AutoRun.h"
#include "scan/Listing.h"

#include "tests/support/RecordedEvents.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestrim::test {

// A site in a temporary directory, opened as the window and the batch command open one, and
// slimmed through the run service with a caller that records what it is told.
class RunFixture : public ::testing::Test {
protected:
    // Opens the index page (below the temporary directory) afresh: scanned, every page it leads to
    // crawled for the whole site, and listed with the mark in Kb, which selects the rows over it.
    // What the opening tells is in `opening`.
    void open(const std::string& index = "site/index.htm", CrawlScope scope = CrawlScope::WholeSite,
              const std::string& markKb = "1");
    // An automatic run of the open site; what it tells is in `caller`, emptied first.
    RunReport run(const SlimOptions& options = {}, const std::string& speed = "28.8");

    std::string path(const std::string& relative) const { return dir.path(relative); }
    std::string host(const std::string& relative) const { return dir.hostPath(relative); }
    std::map<std::string, std::string> tree(const std::string& relative) const { return dir.tree(relative); }

    TempDir dir;
    platform::DiskFiles files;
    SiteState site;
    scan::Listing listing;
    RecordedEvents opening;
    RecordedEvents caller;
};

// The default choices with the output elsewhere: a save directory as a user gives it (a name below
// the index directory or a full path, host form), or the original pages overwritten.
SlimOptions savedIn(const std::string& saveDirText);
SlimOptions overwriting();

// The kind of an event by its name ("SiteBusted").
std::string kindOf(const RunEvent& event);
// An event as a line of text with its kind and its values, for comparing runs and for failure
// messages.
std::string describe(const RunEvent& event);
std::vector<std::string> describe(const std::vector<RunEvent>& events);

// The kinds of the events a user is shown (a box in the window, a line of kestrim-batch), in order:
// all but a pass starting, a row dropped from the list and a converted file's name.
std::vector<std::string> notices(const std::vector<RunEvent>& events);

// The failures of a run as "path: reason" lines, in order.
std::vector<std::string> failureLines(const RunRecord& record);

// Kilobytes as the report rounds them.
long long kilobytes(std::int64_t bytes);

} // namespace kestrim::test

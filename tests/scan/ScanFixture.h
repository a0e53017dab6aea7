#pragma once
#include "core/RunEvents.h"
#include "core/SiteState.h"
#include "core/SlimOptions.h"
#include "platform/DiskFiles.h"
#include "scan/Listing.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrim::test {

// One row of the resource table as the tests compare it.
struct Row {
    std::string path;
    std::string reference;
    std::string page;
    ResourceKind kind = ResourceKind::Image;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row);

std::vector<Row> rowsOf(const SiteState& site);
std::vector<std::string> pagesOf(const SiteState& site);
// The files the ImageMissing events named, in order.
std::vector<std::string> missingImages(const RecordedEvents& events);

// A site built in a temporary directory, opened and listed the way the main window does it, with
// the files on the disk and every event recorded. No setting is read: the scan takes none.
class ScanFixture : public ::testing::Test {
  protected:
    // Writes a file of the site and returns its system path.
    std::string file(std::string_view relative, std::string_view bytes) { return dir.write(relative, bytes); }
    // Writes a file of the given size.
    std::string sizedFile(std::string_view relative, std::size_t bytes);
    std::string sys(std::string_view relative) const { return dir.path(relative); }
    std::string host(std::string_view relative) const { return dir.hostPath(relative); }

    // Opens the index page as Open does: the state emptied, the page scanned (with every page it
    // leads to for the whole site) and the site taken as loaded.
    void open(std::string_view relative, CrawlScope scope = CrawlScope::IndexPage);
    // Lists the loaded site against the mark.
    scan::Listing list(std::optional<int> markKb = 30);

    TempDir dir;
    platform::DiskFiles files;
    RecordedEvents events;
    SiteState site;
};

} // namespace kestrim::test

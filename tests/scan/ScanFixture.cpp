/*
 * Opens test sites and turns what a scan left behind into values EXPECT_EQ can compare. open must
 * come before list, since it empties the shared state, scans into it and marks it loaded. rowsOf,
 * pagesOf and missingImages then copy rows, pages and event paths out in stored order.
 */
#include "tests/scan/ScanFixture.h"

#include "core/Paths.h"
#include "scan/OpenSite.h"
#include "scan/PageScan.h"

namespace kestrim::test {

std::ostream& operator<<(std::ostream& out, const Row& row) {
    const char* kind = row.kind == ResourceKind::Image ? "image" : "applet";
    return out << "{" << row.path << ", " << row.reference << ", " << row.page << ", " << kind << "}";
}

std::vector<Row> rowsOf(const SiteState& site) {
    std::vector<Row> rows;
    for (const ResourceEntry& e : site.resourceTable) {
        // Unused slots are skipped, so two tables holding the same rows at different positions
        // compare equal.
        if (!e.empty())
            rows.push_back(Row{e.path, e.reference, e.page.str(), e.kind});
    }
    return rows;
}

std::vector<std::string> pagesOf(const SiteState& site) {
    std::vector<std::string> pages;
    for (const std::string& page : site.pageList) {
        if (!page.empty())
            pages.push_back(page);
    }
    return pages;
}

std::vector<std::string> missingImages(const RecordedEvents& events) {
    std::vector<std::string> paths;
    for (const events::ImageMissing& missing : events.all<events::ImageMissing>())
        paths.push_back(missing.hostPath);
    return paths;
}

std::string ScanFixture::sizedFile(std::string_view relative, std::size_t bytes) {
    return dir.write(relative, std::string(bytes, 'x'));
}

void ScanFixture::open(std::string_view relative, CrawlScope scope) {
    const std::string index = sys(relative);
    scan::resetSiteState(site);
    scan::openSite(site, files, events, index, directoryPart(files, index), scope);
    site.siteLoaded = true;
}

scan::Listing ScanFixture::list(std::optional<int> markKb) {
    std::optional<scan::Listing> listing = scan::listResources(site, files, events, markKb);
    // A function that returns a value cannot use ASSERT_TRUE, so an unloaded site fails the test
    // here and the caller goes on with an empty listing.
    EXPECT_TRUE(listing.has_value()) << "the site is not loaded";
    return listing.value_or(scan::Listing{});
}

} // namespace kestrim::test

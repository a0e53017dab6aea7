/*
 * Opens small sites written to disk and checks what is left in the SiteState, in the events and in
 * the listing that follows. open() scans the index page alone or, with WholeSite, the pages
 * reached from it, and list() then turns the recorded rows into lines and selects those over the
 * mark. The state lives as long as the test, so opening a second site also shows what the first
 * leaves behind, above all after a page with absolute references has had its site refused.
 */
#include "scan/OpenSite.h"

#include "scan/Figures.h"
#include "tests/scan/ScanFixture.h"

namespace kestrim::scan {
namespace {

using test::Row;

class OpenSite : public test::ScanFixture {
  protected:
    // big.gif is used on both pages and small.gif only on the index, so the index alone gives two
    // rows and the whole site three. Only big.gif is over a mark of 30.
    void writeSmallSite() {
        sizedFile("big.gif", 40 * 1024);
        sizedFile("small.gif", 1024);
        file("index.htm", R"(<img src="big.gif"><img src="small.gif"><a href="more.htm">more</a>)");
        file("more.htm", R"(<img src="big.gif">)");
    }
};

TEST_F(OpenSite, ScansTheIndexPageAndListsItsFiles) {
    writeSmallSite();
    open("index.htm");
    const Listing listing = list(30);
    const std::string index = sys("index.htm");
    EXPECT_EQ(site.indexFile, index);
    EXPECT_EQ(site.indexDir, dir.system() + "\\");
    EXPECT_FALSE(site.siteCrawled);
    EXPECT_EQ(test::rowsOf(site),
              (std::vector<Row>{{sys("big.gif"), "big.gif", index, ResourceKind::Image},
                                {sys("small.gif"), "small.gif", index, ResourceKind::Image}}));
    EXPECT_EQ(listing.lines, (std::vector<SharedText>{host("big.gif"), host("small.gif")}));
    EXPECT_EQ(listing.selected, (std::vector<bool>{true, false}));
    EXPECT_EQ(listing.slots, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(listing.overCount, 1);
    EXPECT_TRUE(site.resourceTable[1].selected);
    EXPECT_FALSE(site.resourceTable[2].selected);
    // more.htm is in pageList without being scanned and counts in the size
    EXPECT_EQ(site.totalBytes, 41 * 1024 + 19);
    EXPECT_EQ(formatSiteSize(site.totalBytes), "42,003");
    EXPECT_TRUE(events.events.empty());
}

TEST_F(OpenSite, AnIndexDirectoryGetsOneTrailingSeparator) {
    const std::string index = file("index.htm", "");
    // Calls openSite directly to pass a directory that already ends in a separator, which must not
    // be doubled.
    openSite(site, files, events, index, dir.system() + "\\", CrawlScope::IndexPage);
    EXPECT_EQ(site.indexDir, dir.system() + "\\");
}

TEST_F(OpenSite, CrawlsTheWholeSite) {
    writeSmallSite();
    open("index.htm", CrawlScope::WholeSite);
    EXPECT_TRUE(site.siteCrawled);
    // Repeats are dropped only within a page: big.gif has one row for index.htm and another for
    // more.htm, and both count as over the mark.
    EXPECT_EQ(test::rowsOf(site).size(), 3u);
    const Listing listing = list(30);
    EXPECT_EQ(listing.selected, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(listing.overCount, 2);
}

// Nothing over the mark is for the window to tell; the scan only counts. A lower mark selects.
TEST_F(OpenSite, ALowerMarkSelectsWhatTheFirstListingLeftOut) {
    sizedFile("small.gif", 5 * 1024);
    file("index.htm", R"(<img src="small.gif">)");
    open("index.htm");
    // 5 Kb is over neither 30 nor 6. The later mark of 4 selects the file from the rows already
    // recorded, without opening the site again.
    EXPECT_EQ(list(30).overCount, 0);
    EXPECT_EQ(list(6).overCount, 0);
    const Listing lower = list(4);
    EXPECT_EQ(lower.selected, std::vector<bool>{true});
    EXPECT_EQ(lower.overCount, 1);
    EXPECT_TRUE(site.resourceTable[1].selected);
    EXPECT_TRUE(events.events.empty());
}

// A refused site is not open: nothing of it, nor of the site opened before, is left to process.
TEST_F(OpenSite, ARefusedSiteLeavesNothingListed) {
    writeSmallSite();
    open("index.htm");
    // Makes sure the first site did leave something, as the empty lists below would otherwise
    // prove nothing.
    ASSERT_EQ(list().overCount, 1);
    file("bad/index.htm", R"(<img src="../big.gif"><p>see file:///usr/share/x.htm</p>)");
    open("bad/index.htm");
    const auto refused = events.all<events::AbsoluteReferences>();
    ASSERT_EQ(events.events.size(), 1u);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].page, sys("bad/index.htm"));
    // the reference runs to the ">" of the tag after it
    EXPECT_EQ(refused[0].references, std::vector<std::string>{"file:\\\\\\usr\\share\\x.htm<\\p"});
    EXPECT_TRUE(site.absoluteRefsFound);
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_TRUE(test::pagesOf(site).empty());
    const Listing listing = list();
    EXPECT_TRUE(listing.lines.empty());
    EXPECT_EQ(listing.overCount, 0);
}

TEST_F(OpenSite, ScansNormallyAfterARefusedSite) {
    file("bad/index.htm", R"(<img src="file:///C|/x.gif"><a href="page.htm">)");
    file("bad/page.htm", R"(<img src="p.gif">)");
    open("bad/index.htm", CrawlScope::WholeSite);
    EXPECT_EQ(events.count<events::AbsoluteReferences>(), 1u);
    EXPECT_EQ(events.events.size(), 1u); // the crawl stopped: p.gif is not reported missing
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_EQ(list().overCount, 0);
    // The page list is emptied along with the rows, so bad/page.htm does not count although it
    // exists.
    EXPECT_EQ(site.totalBytes, 0);

    sizedFile("good/a.gif", 50 * 1024);
    file("good/index.htm", R"(<img src="a.gif">)");
    open("good/index.htm", CrawlScope::WholeSite);
    // resetSiteState leaves this flag alone, so the opening itself has to clear it. If it stayed
    // set, every page of the good site would be emptied as well.
    EXPECT_FALSE(site.absoluteRefsFound);
    EXPECT_EQ(test::rowsOf(site).size(), 1u);
    EXPECT_EQ(list().overCount, 1);
    // Still the one event of the refused site: the good one adds none.
    EXPECT_EQ(events.events.size(), 1u);
}

} // namespace
} // namespace kestrim::scan

#include "scan/Crawl.h"

#include "scan/PageScan.h"
#include "tests/scan/ScanFixture.h"

#include <filesystem>

namespace kestrim::scan {
namespace {

class CrawlSite : public test::ScanFixture {
  protected:
    // The pages in the order their rows entered the table, each page once.
    std::vector<std::string> pagesInRowOrder() const {
        std::vector<std::string> order;
        for (const test::Row& row : test::rowsOf(site)) {
            if (order.empty() || order.back() != row.page)
                order.push_back(row.page);
        }
        return order;
    }
};

TEST_F(CrawlSite, GoesBreadthFirstAndScansEachPageOnce) {
    file("index.htm", R"(<img src="i.gif"><a href="b.htm">b</a><frame src="a.htm">)");
    file("a.htm", R"(<img src="a.gif"><a href="c.htm">c</a><a href="index.htm">home</a>)");
    file("b.htm", R"(<img src="b.gif"><a href="a.htm">a</a>)");
    file("c.htm", R"(<img src="c.gif"><img src="i.gif"><a href="b.htm">b</a>)");
    open("index.htm", CrawlScope::WholeSite);
    // page sources first (a.htm), then links (b.htm), then what those pages found
    EXPECT_EQ(test::pagesOf(site),
              (std::vector<std::string>{sys("a.htm"), sys("b.htm"), sys("c.htm"), sys("index.htm")}));
    EXPECT_EQ(pagesInRowOrder(),
              (std::vector<std::string>{sys("index.htm"), sys("a.htm"), sys("b.htm"), sys("c.htm")}));
    EXPECT_EQ(test::rowsOf(site).size(), 5u); // i.gif on two pages
}

// Each visit of a page that links itself through "./" used to add one more "./" to its path.
TEST_F(CrawlSite, APageThatLinksItselfThroughDotSegmentsIsOnePage) {
    file("index.htm", R"(<img src="i.gif"><a href="./index.htm">me</a><a href="sub/../p.htm">p</a>)");
    file("p.htm", R"(<img src="./i.gif"><a href=".//./p.htm">me</a><a href="./index.htm">home</a>)");
    open("index.htm", CrawlScope::WholeSite);
    EXPECT_EQ(test::pagesOf(site), (std::vector<std::string>{sys("index.htm"), sys("p.htm")}));
    EXPECT_EQ(test::rowsOf(site).size(), 2u); // i.gif on both pages
}

// Every visit of a page through a folder link back to its own folder used to add one more
// folder to the path (up to the system's limit of links on one path); two such links doubled the
// paths at each step.
TEST_F(CrawlSite, AFolderLinkBackIntoTheSiteLeadsToTheSamePage) {
    struct Case {
        std::vector<std::string> links;
        std::string index;
        std::vector<std::string> pages;
    };
    const std::vector<Case> cases{
        {{"self"}, R"(<img src="i.gif"><a href="self/index.htm">me</a>)", {"self/index.htm"}},
        {{"a", "b"}, R"(<img src="i.gif"><a href="a/index.htm">a</a><a href="b/index.htm">b</a>)",
         {"a/index.htm", "b/index.htm"}},
        {{"a", "b"}, R"(<img src="i.gif"><a href="p.htm">p</a>)", {"p.htm", "a/p.htm", "b/p.htm"}},
    };
    for (const Case& c : cases) {
        test::TempDir siteDir;
        for (const std::string& link : c.links)
            std::filesystem::create_directory_symlink(".", siteDir.hostPath(link));
        siteDir.write("index.htm", c.index);
        siteDir.write("p.htm", R"(<img src="p.gif"><a href="a/p.htm">a</a><a href="b/p.htm">b</a>)");
        SiteState crawled;
        scanPage(crawled, files, events, siteDir.path("index.htm"));
        crawlSite(crawled, files, events);
        std::vector<std::string> expected;
        for (const std::string& page : c.pages)
            expected.push_back(siteDir.path(page));
        EXPECT_EQ(test::pagesOf(crawled), expected) << c.index;
        // The index page's picture, and the picture of p.htm when it is linked
        EXPECT_EQ(test::rowsOf(crawled).size(), c.pages.size() == 3 ? 2u : 1u) << c.index;
    }
}

TEST_F(CrawlSite, PassesOverPagesThatDoNotExist) {
    file("index.htm", R"(<a href="a.htm#part">a</a><a href="gone.htm">x</a>)");
    file("a.htm", R"(<img src="a.gif">)");
    open("index.htm", CrawlScope::WholeSite);
    EXPECT_EQ(test::pagesOf(site), (std::vector<std::string>{sys("a.htm#part"), sys("gone.htm")}));
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_TRUE(events.events.empty()); // a page that is not there is passed over without a word
}

TEST_F(CrawlSite, FollowsPagesOutsideTheIndexDirectory) {
    file("site/index.htm", R"(<a href="../other/page.htm">other</a>)");
    file("other/page.htm", R"(<img src="pic.gif">)");
    sizedFile("other/pic.gif", 64 * 1024);
    open("site/index.htm", CrawlScope::WholeSite);
    EXPECT_EQ(test::rowsOf(site), (std::vector<test::Row>{{sys("other\\pic.gif"), "pic.gif",
                                                           sys("other\\page.htm"), ResourceKind::Image}}));
}

TEST_F(CrawlSite, ScansOnlyTheIndexPageForSelectedOnly) {
    file("index.htm", R"(<a href="a.htm">a</a>)");
    file("a.htm", R"(<img src="a.gif">)");
    open("index.htm", CrawlScope::IndexPage);
    EXPECT_EQ(test::pagesOf(site), std::vector<std::string>{sys("a.htm")});
    EXPECT_TRUE(test::rowsOf(site).empty());
    list();
    EXPECT_EQ(site.totalBytes, 17);
}

TEST_F(CrawlSite, StopsAtARefusedPage) {
    file("index.htm", R"(<a href="a.htm">a</a><a href="b.htm">b</a>)");
    file("a.htm", R"(<a href="file:///C|/x.htm">x</a>)");
    file("b.htm", R"(<img src="b.gif">)");
    open("index.htm", CrawlScope::WholeSite);
    EXPECT_TRUE(test::pagesOf(site).empty());
    EXPECT_TRUE(test::rowsOf(site).empty());
    const auto refusals = events.all<events::AbsoluteReferences>();
    ASSERT_EQ(events.events.size(), 1u);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].page, sys("a.htm"));
    EXPECT_EQ(list().overCount, 0);
}

} // namespace
} // namespace kestrim::scan

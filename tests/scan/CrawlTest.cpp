#include "scan/Crawl.h"

#include "scan/OpenIndex.h"
#include "tests/scan/ScanFixture.h"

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
    site.whatToBust = "All";
    ASSERT_TRUE(open("index.htm"));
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
    site.whatToBust = "All";
    ASSERT_TRUE(open("index.htm"));
    EXPECT_EQ(test::pagesOf(site), (std::vector<std::string>{sys("index.htm"), sys("p.htm")}));
    EXPECT_EQ(test::rowsOf(site).size(), 2u); // i.gif on both pages
}

TEST_F(CrawlSite, PassesOverPagesThatDoNotExist) {
    file("index.htm", R"(<a href="a.htm#part">a</a><a href="gone.htm">x</a>)");
    file("a.htm", R"(<img src="a.gif">)");
    site.whatToBust = "All";
    ASSERT_TRUE(open("index.htm"));
    EXPECT_EQ(test::pagesOf(site), (std::vector<std::string>{sys("a.htm#part"), sys("gone.htm")}));
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_EQ(desktop.captions(), std::vector<std::string>{"No Images to Bust."});
}

TEST_F(CrawlSite, FollowsPagesOutsideTheIndexDirectory) {
    file("site/index.htm", R"(<a href="../other/page.htm">other</a>)");
    file("other/page.htm", R"(<img src="pic.gif">)");
    sizedFile("other/pic.gif", 64 * 1024);
    site.whatToBust = "All";
    ASSERT_TRUE(open("site/index.htm"));
    EXPECT_EQ(test::rowsOf(site), (std::vector<test::Row>{{sys("other\\pic.gif"), "pic.gif",
                                                           sys("other\\page.htm"), "gif/jpg"}}));
}

TEST_F(CrawlSite, ScansOnlyTheIndexPageForSelectedOnly) {
    file("index.htm", R"(<a href="a.htm">a</a>)");
    file("a.htm", R"(<img src="a.gif">)");
    site.whatToBust = "Selected Only";
    ASSERT_TRUE(open("index.htm"));
    EXPECT_EQ(test::pagesOf(site), std::vector<std::string>{sys("a.htm")});
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_EQ(site.totalBytes, 17);
}

TEST_F(CrawlSite, StopsAtARefusedPage) {
    file("index.htm", R"(<a href="a.htm">a</a><a href="b.htm">b</a>)");
    file("a.htm", R"(<a href="file:///C|/x.htm">x</a>)");
    file("b.htm", R"(<img src="b.gif">)");
    site.whatToBust = "All";
    ASSERT_TRUE(open("index.htm"));
    EXPECT_TRUE(test::pagesOf(site).empty());
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_EQ(desktop.captions(),
              (std::vector<std::string>{"Kestrim Cannot Process File", "No Images to Bust."}));
}

} // namespace
} // namespace kestrim::scan

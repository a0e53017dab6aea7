#include "scan/PageScan.h"

#include "tests/scan/ScanFixture.h"

namespace kestrim::scan {
namespace {

using test::Row;

TEST(StripComments, RemovesOnlyCommentsThatHoldMarkup) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    const Case cases[] = {
        {"", ""},
        {"a<!-- <img src=x.gif> -->b", "ab"},
        {"a<!-- a note -->b", "a<!-- a note -->b"},
        {"a<!-- only < here -->b", "a<!-- only < here -->b"},
        {"a<!-- <b> unclosed", "a<!-- <b> unclosed"},
        {"<!--<a>--><!--<b>-->c<!-- kept -->d<!--<i>-->", "c<!-- kept -->d"},
        {"a<!-- x --><!-- <b> -->c", "a<!-- x -->c"},
        // the character before "!--" goes with the comment, whatever it is
        {"ab!-- <i> -->c", "ac"},
        {"a<!-- > -- < -->b", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stripComments(c.text), c.stripped) << c.text;
}

TEST(CollectAbsoluteReferences, ListsEachReferenceAsADrivePath) {
    SlotList<std::string> references;
    ASSERT_TRUE(collectAbsoluteReferences(
        R"(<img src="file:///C|/site/a.gif"> <a href="FILE:///c|/site/b.htm">b</a> <img src="file://server/x.gif">)",
        references));
    EXPECT_EQ(references.entryCount(), 3u);
    EXPECT_EQ(references[1], "C:\\site\\a.gif");
    EXPECT_EQ(references[2], "c:\\site\\b.htm");
    EXPECT_EQ(references[3], "file:\\\\server\\x.gif");
}

TEST(CollectAbsoluteReferences, FailsWithoutAClosingQuote) {
    SlotList<std::string> references;
    EXPECT_FALSE(
        collectAbsoluteReferences(R"(<img src="file:///C|/a.gif"> <img src=file:///C|/b.gif>)", references));
}

class ScanPageTest : public test::ScanFixture {};

TEST_F(ScanPageTest, RefusesAPageWithAbsoluteReferences) {
    file("ok.gif", "x");
    const std::string index =
        file("index.htm", "<img src=\"ok.gif\"><!-- <img src=\"file:///C|/site/a.gif\"> -->\n"
                          "<a href=\"file:///C|/site/b.htm\">b</a>");
    site.appendPage("C:\\earlier\\page.htm");
    scanPage(site, desktop, index);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(
        desktop.messages[0].text,
        "Kestrim Found an Absolute File Reference.  It cannot process HTML files that contain absolute file "
        "references.\r\n\r\nThe files that have been referenced absolutely are: \r\n\r\n"
        "/site/a.gif\r\n/site/b.htm");
    EXPECT_EQ(desktop.messages[0].caption, "Kestrim Cannot Process File");
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::None);
    EXPECT_TRUE(site.absoluteRefsFound);
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_TRUE(test::pagesOf(site).empty());

    // Once refused, every further page of the opening empties the state without a word.
    const std::string other = file("other.htm", "<img src=\"ok.gif\">");
    scanPage(site, desktop, other);
    EXPECT_EQ(desktop.messages.size(), 1u);
    EXPECT_TRUE(test::rowsOf(site).empty());
}

TEST_F(ScanPageTest, LeavesAPageWithAnUnquotedAbsoluteReferenceUnscanned) {
    const std::string index = file("index.htm", "<img src=\"a.gif\"> <img src=file:///C|/b.gif>");
    scanPage(site, desktop, index);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(site.absoluteRefsFound);
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_TRUE(site.currentPage.empty());
}

TEST_F(ScanPageTest, ReportsAMissingPage) {
    scanPage(site, desktop, sys("missing.htm"));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "Cannot Open" + host("missing.htm"));
    EXPECT_EQ(desktop.messages[0].caption, "Open File Error");
    EXPECT_EQ(site.currentPage, sys("missing.htm"));
}

TEST_F(ScanPageTest, ResetLeavesTheOpeningsOwnValues) {
    site.whatToBust = "All";
    site.overCount = 4;
    site.absoluteRefsFound = true;
    site.indexFile = "C:\\site\\index.htm";
    site.totalBytes = 99;
    site.siteLoaded = true;
    site.outsideImages.append("C:\\elsewhere\\a.gif");
    site.appendResource("C:\\site\\a.gif", "a.gif", kindImage);
    resetSiteState(site);
    EXPECT_EQ(site.whatToBust, "All");
    EXPECT_EQ(site.overCount, 4);
    EXPECT_TRUE(site.absoluteRefsFound);
    EXPECT_TRUE(site.indexFile.empty());
    EXPECT_EQ(site.totalBytes, 0);
    EXPECT_FALSE(site.siteLoaded);
    EXPECT_EQ(site.outsideImages.slotCount(), 2u);
    EXPECT_EQ(site.resourceTable.slotCount(), 2u);
    EXPECT_FALSE(site.hasResource("C:\\site\\a.gif", ""));
}

} // namespace
} // namespace kestrim::scan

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
    collectAbsoluteReferences(
        R"(<img src="file:///C|/site/a.gif"> <a href="FILE:///c|/site/b.htm">b</a> <img src="file://server/x.gif">)",
        references);
    EXPECT_EQ(references.entryCount(), 3u);
    EXPECT_EQ(references[1], "C:\\site\\a.gif");
    EXPECT_EQ(references[2], "c:\\site\\b.htm");
    EXPECT_EQ(references[3], "file:\\\\server\\x.gif");
}

// A reference ends at its closing quote, a blank or the ">" of its tag: a manual that tells its
// reader to point a browser at a file gives the address alone, not the text up to the next quote.
TEST(CollectAbsoluteReferences, EachReferenceEndsAtItsQuoteABlankOrItsTag) {
    const struct {
        const char* text;
        const char* reference;
    } cases[] = {
        {"<img src=file:///C|/b.gif>", "C:\\b.gif"},
        {"<img src=file:///C|/b.gif alt=\"x\">", "C:\\b.gif"},
        {"<a href='file:///C|/it\"s.htm'>", "C:\\it"},
        {"<a href='file:///C|/a b.htm'>", "C:\\a"},
        {"<p>point it at file:///$DROOT/java/Status.html, where $DXROOT is the DX directory.</p><a href=\"x.htm\">",
         "file:\\\\\\$DROOT\\java\\Status.html,"},
        {"ends with file:///C|/last.gif", "C:\\last.gif"},
        {"<a href='file:///C|/q.htm'>", "C:\\q.htm"},
    };
    for (const auto& c : cases) {
        SlotList<std::string> references;
        collectAbsoluteReferences(c.text, references);
        ASSERT_EQ(references.entryCount(), 1u) << c.text;
        EXPECT_EQ(references[1], c.reference) << c.text;
    }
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
        "/site/a.gif (in " + host("index.htm") + ")\r\n/site/b.htm (in " + host("index.htm") + ")");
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

// The manual of a real program mentions one address in running text, far from any quote: the
// refusal names that address and the page, so the user can find and mend the one page.
TEST_F(ScanPageTest, TheRefusalNamesEachReferenceAloneWithItsPage) {
    const std::string paragraph = "<P>start a browser locally and point it at file:///$DROOT/java/htmlpages/"
                                  "Status.html, where $DXROOT is the DX installation directory" +
                                  std::string(1300, '.') + "</P><A HREF=\"next.htm\">";
    const std::string page = file("pages/usrgu060.htm", paragraph);
    scanPage(site, desktop, page);
    ASSERT_EQ(desktop.messages.size(), 1u);
    const std::string& text = desktop.messages[0].text;
    EXPECT_EQ(text.substr(text.find("are: \r\n\r\n") + 9),
              "file:///$DROOT/java/htmlpages/Status.html, (in " + host("pages/usrgu060.htm") + ")");
}

// A page of thousands of addresses, or of one that runs on, still gives a box the user can read.
TEST_F(ScanPageTest, TheRefusalOfAPageOfManyReferencesStaysShort) {
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "<img src=\"file:///C|/p" + std::to_string(i) + ".gif\">";
    scanPage(site, desktop, file("many.htm", many));
    site.absoluteRefsFound = false; // a new opening
    scanPage(site, desktop, file("long.htm", "file:///" + std::string(100000, 'x')));
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_LT(desktop.messages[0].text.size(), 3000u);
    EXPECT_NE(desktop.messages[0].text.find("and 4980 more in the same page"), std::string::npos);
    EXPECT_LT(desktop.messages[1].text.size(), 800u);
}

// Without a double quote after it the reference still ends: the page is refused, not left
// silently unscanned.
TEST_F(ScanPageTest, RefusesAPageWithAnUnquotedAbsoluteReference) {
    const std::string index = file("index.htm", "<img src=\"a.gif\"> <img src=file:///C|/b.gif>");
    scanPage(site, desktop, index);
    ASSERT_EQ(desktop.captions(), std::vector<std::string>{"Kestrim Cannot Process File"});
    EXPECT_NE(desktop.messages[0].text.find("\r\n\r\n/b.gif (in " + host("index.htm") + ")"), std::string::npos);
    EXPECT_TRUE(site.absoluteRefsFound);
    EXPECT_TRUE(test::rowsOf(site).empty());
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

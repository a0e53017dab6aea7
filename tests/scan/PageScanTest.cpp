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

class ScanPageTest : public test::ScanFixture {
protected:
    // The one refusal told so far.
    events::AbsoluteReferences refusal() const {
        const auto refusals = events.all<events::AbsoluteReferences>();
        EXPECT_EQ(refusals.size(), 1u);
        return refusals.empty() ? events::AbsoluteReferences{} : refusals[0];
    }
};

TEST_F(ScanPageTest, RefusesAPageWithAbsoluteReferences) {
    file("ok.gif", "x");
    const std::string index =
        file("index.htm", "<img src=\"ok.gif\"><!-- <img src=\"file:///C|/site/a.gif\"> -->\n"
                          "<a href=\"file:///C|/site/b.htm\">b</a>");
    site.appendPage("C:\\earlier\\page.htm");
    scanPage(site, files, events, index);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(refusal().page, index);
    EXPECT_EQ(refusal().references, (std::vector<std::string>{"C:\\site\\a.gif", "C:\\site\\b.htm"}));
    EXPECT_TRUE(site.absoluteRefsFound);
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_TRUE(test::pagesOf(site).empty());

    // Once refused, every further page of the opening empties the state without a word.
    const std::string other = file("other.htm", "<img src=\"ok.gif\">");
    scanPage(site, files, events, other);
    EXPECT_EQ(events.events.size(), 1u);
    EXPECT_TRUE(test::rowsOf(site).empty());
}

// The manual of a real program mentions one address in running text, far from any quote: the
// refusal names that address and the page, so the user can find and mend the one page.
TEST_F(ScanPageTest, TheRefusalNamesEachReferenceAloneWithItsPage) {
    const std::string paragraph = "<P>start a browser locally and point it at file:///$DROOT/java/htmlpages/"
                                  "Status.html, where $DXROOT is the DX installation directory" +
                                  std::string(1300, '.') + "</P><A HREF=\"next.htm\">";
    const std::string page = file("pages/usrgu060.htm", paragraph);
    scanPage(site, files, events, page);
    EXPECT_EQ(refusal().page, page);
    EXPECT_EQ(refusal().references,
              std::vector<std::string>{"file:\\\\\\$DROOT\\java\\htmlpages\\Status.html,"});
}

// A page of thousands of addresses, or of one that runs on, is told of whole: the message that
// words the refusal decides how much of it to show.
TEST_F(ScanPageTest, TheRefusalOfAPageOfManyReferencesKeepsThemAll) {
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "<img src=\"file:///C|/p" + std::to_string(i) + ".gif\">";
    scanPage(site, files, events, file("many.htm", many));
    site.absoluteRefsFound = false; // a new opening
    scanPage(site, files, events, file("long.htm", "file:///" + std::string(100000, 'x')));
    const auto refusals = events.all<events::AbsoluteReferences>();
    ASSERT_EQ(refusals.size(), 2u);
    ASSERT_EQ(refusals[0].references.size(), 5000u);
    EXPECT_EQ(refusals[0].references[4999], "C:\\p4999.gif");
    ASSERT_EQ(refusals[1].references.size(), 1u);
    EXPECT_EQ(refusals[1].references[0], "file:\\\\\\" + std::string(100000, 'x'));
}

// Without a double quote after it the reference still ends: the page is refused, not left
// silently unscanned.
TEST_F(ScanPageTest, RefusesAPageWithAnUnquotedAbsoluteReference) {
    const std::string index = file("index.htm", "<img src=\"a.gif\"> <img src=file:///C|/b.gif>");
    scanPage(site, files, events, index);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(refusal().references, std::vector<std::string>{"C:\\b.gif"});
    EXPECT_TRUE(site.absoluteRefsFound);
    EXPECT_TRUE(test::rowsOf(site).empty());
}

TEST_F(ScanPageTest, ReportsAMissingPage) {
    scanPage(site, files, events, sys("missing.htm"));
    const auto notOpened = events.all<events::PageNotOpened>();
    ASSERT_EQ(events.events.size(), 1u);
    ASSERT_EQ(notOpened.size(), 1u);
    EXPECT_EQ(notOpened[0].page, sys("missing.htm"));
    EXPECT_EQ(site.currentPage, sys("missing.htm"));
}

// whatToBust now belongs to the window and the opening's count to its listing; the refusal flag
// is the opening's own.
TEST_F(ScanPageTest, ResetLeavesTheOpeningsOwnValues) {
    site.absoluteRefsFound = true;
    site.indexFile = "C:\\site\\index.htm";
    site.totalBytes = 99;
    site.siteLoaded = true;
    site.outsideImages.append("C:\\elsewhere\\a.gif");
    site.appendResource("C:\\site\\a.gif", "a.gif", ResourceKind::Image);
    resetSiteState(site);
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

/*
 * Checks how the tags that name one picture are edited in the HTML page showing it, mostly by
 * comparing the whole resulting page. A test puts a page and its picture rows into the fixture,
 * then calls rewriteImageTags for one row with a pass kind, a link and the picture's facts. A
 * LowSrc pass adds a LOWSRC after the reference, a Replace pass puts the link in its place, and a
 * second pass builds on the page the first one left. An edited page gains one CRLF for each
 * occurrence of the reference, so the line ends in an expected page count occurrences. The
 * PageHold tests take the same path, but later edits of a page wait in a hold, and what matters is
 * when they reach the disk and the record.
 */
#include "rewrite/TagRewrite.h"

#include "platform/PathCompare.h"
#include "rewrite/PageHold.h"
#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

// Width and height differ, so a swap of the two would show in every expected HEIGHT=120 WIDTH=200.
// The byte count gives the "12k" of the ALT texts.
const ImageFacts logoFacts{200, 120, 12345}; // 200 wide, 120 high, 12345 bytes

// Each test gets a fresh site from SiteFixture, so rows, events and files do not carry over from
// one test to the next.
class TagRewriteTest : public ::testing::Test, public SiteFixture {
protected:
    // A page in the index directory with one image entry, in save-tree mode.
    void sitePage(std::string_view pageText, std::string reference = "images/logo.gif") {
        write("site/index.htm", pageText);
        // Keeps the row that pass() edits. The reference must be spelled as in the page text,
        // because the rewrite looks for that text and not for the path of the image.
        logo = addEntry("site/images/logo.gif", std::move(reference), "site/index.htm");
        useSaveTree();
    }
    // Every picture is rewritten with logoFacts, whatever its name, so all expected tags share one
    // size. Without a hold the edit reaches the page during the call.
    RewriteOutcome rewrite(std::size_t slot, PassKind kind, const std::string& link, const PlacedImage& placed = {},
                           PageHold* hold = nullptr) {
        return rewriteImageTags(run, job(slot, kind), logoFacts, link, placed, hold);
    }
    RewriteOutcome pass(PassKind kind, const std::string& link, const PlacedImage& placed = {}) {
        return rewrite(logo, kind, link, placed);
    }
    std::string output() const { return read("site/SmallVersion/index.htm"); }

    // Stays 0 until sitePage, or the test itself, stores a row here; pass() must not be called
    // before that.
    std::size_t logo = 0; // the row of sitePage's image
};

// The link goes into the existing quotes, BORDER keeps its place, and the new attributes follow it
// before the closing bracket. ALT takes only the last part of the link: "images/logoKS.jpg" gives
// "logoKS.jpg 12k".
TEST_F(TagRewriteTest, ReplacementPassOfTheWorkedExample) {
    sitePage("<IMG SRC=\"images/logo.gif\" BORDER=0>");
    EXPECT_EQ(pass(PassKind::Replace, "images/logoKS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<IMG SRC=\"images/logoKS.jpg\" BORDER=0 HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">\r\n");
    // In save-tree mode the user's own page must stay as it was; only the copy is edited.
    EXPECT_EQ(read("site/index.htm"), "<IMG SRC=\"images/logo.gif\" BORDER=0>");
}

// The order matters: the second pass reads the output of the first. It finds HEIGHT and WIDTH
// already there and adds neither again, so only the reference and ALT change. One occurrence in
// each of two passes leaves two line ends.
TEST_F(TagRewriteTest, LowResolutionPassThenReplacementPassAddUp) {
    sitePage("<IMG SRC=\"images/logo.gif\" BORDER=0>");
    EXPECT_EQ(pass(PassKind::LowSrc, "images/logoLS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<IMG SRC=\"images/logo.gif\" LOWSRC=\"images/logoLS.jpg\" BORDER=0 HEIGHT=120 WIDTH=200>\r\n");
    EXPECT_EQ(pass(PassKind::Replace, "images/logoKS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<IMG SRC=\"images/logoKS.jpg\" LOWSRC=\"images/logoLS.jpg\" BORDER=0 HEIGHT=120 WIDTH=200 "
                        "ALT=\"logoKS.jpg 12k\">\r\n\r\n");
}

struct TagCase {
    const char* name;
    const char* page;
    const char* reference;
    PassKind pass;
    const char* link;
    const char* expected; // the output page without its added line ends
};

// Runs each row of the table on a site of its own. The rows fix which text counts as a reference
// to the picture and which attributes a tag gains from each pass.
TEST_F(TagRewriteTest, TagEditsFollowTheWholeReferencesOfThePage) {
    // HEIGHT and WIDTH go once per page, into the first image tag naming the picture, while ALT or
    // LOWSRC goes into each such tag lacking it. In "shown twice" the first tag gets HEIGHT=120
    // WIDTH=200 and both get ALT. An existing HEIGHT is recognised only with the equals sign right
    // after it, so "HEIGHT =7" gains a second one; LOWSRC is recognised with blanks around the
    // sign too.
    const TagCase cases[] = {
        {"not found inside a longer name", "<IMG SRC=biglogo.gif><IMG SRC=logo.gif>", "logo.gif", PassKind::Replace,
         "logoKS.jpg", "<IMG SRC=biglogo.gif><IMG SRC=logoKS.jpg HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"not found as the end of a path", "<IMG SRC=\"x/logo.gif\"><IMG SRC=\"logo.gif\">", "logo.gif",
         PassKind::LowSrc, "logoLS.jpg",
         "<IMG SRC=\"x/logo.gif\"><IMG SRC=\"logo.gif\" LOWSRC=\"logoLS.jpg\" HEIGHT=120 WIDTH=200>"},
        {"a link to the image gets only its new target", "<A HREF = 'logo.gif'>x</A><IMG SRC=logo.gif>", "logo.gif",
         PassKind::Replace, "logoKS.jpg",
         "<A HREF = 'logoKS.jpg'>x</A><IMG SRC=logoKS.jpg HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"a link to the image gets no LOWSRC", "<A HREF=\"logo.gif\">x</A><img\nsrc=logo.gif>", "logo.gif",
         PassKind::LowSrc, "logoLS.jpg",
         "<A HREF=\"logo.gif\">x</A><img\nsrc=logo.gif LOWSRC=\"logoLS.jpg\" HEIGHT=120 WIDTH=200>"},
        {"a page that only links to the image", "<A HREF=logo.gif>big</A>", "logo.gif", PassKind::Replace, "logoKS.jpg",
         "<A HREF=logoKS.jpg>big</A>"},
        {"nor does any other tag naming it", "<IMGX SRC=logo.gif><INPUT SRC=logo.gif>", "logo.gif", PassKind::LowSrc,
         "logoLS.jpg", "<IMGX SRC=logo.gif><INPUT SRC=logo.gif>"},
        {"existing HEIGHT kept", "<IMG SRC=\"logo.gif\" HEIGHT=7>", "logo.gif", PassKind::Replace, "logoKS.jpg",
         "<IMG SRC=\"logoKS.jpg\" HEIGHT=7 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"HEIGHT with a blank gets a second one", "<IMG SRC=logo.gif HEIGHT =7>", "logo.gif", PassKind::Replace,
         "logoKS.jpg", "<IMG SRC=logoKS.jpg HEIGHT =7 HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"shown twice", "<IMG SRC=logo.gif> and <IMG SRC=logo.gif>", "logo.gif", PassKind::Replace, "logoKS.jpg",
         "<IMG SRC=logoKS.jpg HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\"> and <IMG SRC=logoKS.jpg "
         "ALT=\"logoKS.jpg 12k\">"},
        {"shown twice, first has ALT", "<IMG SRC=logo.gif ALT=x> <IMG SRC=logo.gif>", "logo.gif", PassKind::LowSrc,
         "logoLS.jpg",
         "<IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\" ALT=x HEIGHT=120 WIDTH=200> <IMG SRC=logo.gif "
         "LOWSRC=\"logoLS.jpg\">"},
        {"ls in the reference suppresses ALT", "<IMG SRC=tools.gif>", "tools.gif", PassKind::Replace, "toolsKS.jpg",
         "<IMG SRC=toolsKS.jpg HEIGHT=120 WIDTH=200>"},
        {"unquoted replace", "<IMG SRC=logo.gif HEIGHT=1>", "logo.gif", PassKind::Replace, "logoKS.jpg",
         "<IMG SRC=logoKS.jpg HEIGHT=1 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"unquoted lowsrc", "<IMG SRC=logo.gif HEIGHT=1>", "logo.gif", PassKind::LowSrc, "logoLS.jpg",
         "<IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\" HEIGHT=1 WIDTH=200>"},
        {"body background lowsrc", "<BODY BACKGROUND=\"logo.gif\">", "logo.gif", PassKind::LowSrc, "logoLS.jpg",
         "<BODY BACKGROUND=\"logo.gif\" LOWSRC=\"logoLS.jpg\" HEIGHT=120 WIDTH=200>"},
        {"tag with a LOWSRC gets no second one", "<IMG SRC=\"logo.gif\" lowsrc = \"old.jpg\">", "logo.gif",
         PassKind::LowSrc, "logoLS.jpg", "<IMG SRC=\"logo.gif\" lowsrc = \"old.jpg\">"},
        {"only the tag without one gets it", "<IMG SRC=logo.gif LOWSRC=old.jpg><IMG SRC=logo.gif>", "logo.gif",
         PassKind::LowSrc, "logoLS.jpg",
         "<IMG SRC=logo.gif LOWSRC=old.jpg HEIGHT=120 WIDTH=200><IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\">"},
        {"one tag naming the image twice gets one", "<IMG SRC=logo.gif DYNSRC=logo.gif>", "logo.gif", PassKind::LowSrc,
         "logoLS.jpg", "<IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\" DYNSRC=logo.gif HEIGHT=120 WIDTH=200>"},
        {"a longer attribute name is no LOWSRC", "<IMG SRC=logo.gif DATA-LOWSRC=x>", "logo.gif", PassKind::LowSrc,
         "logoLS.jpg", "<IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\" DATA-LOWSRC=x HEIGHT=120 WIDTH=200>"},
        {"comment with markup kept", "<!-- <b>old</b> --><IMG SRC=logo.gif>", "logo.gif", PassKind::Replace,
         "logoKS.jpg", "<!-- <b>old</b> --><IMG SRC=logoKS.jpg HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, which would otherwise point at the same line for
        // every case.
        SCOPED_TRACE(c.name);
        // A new fixture per row, used instead of the test's own: a page, row or output left by one
        // case would change the next.
        SiteFixture f;
        f.write("site/index.htm", c.page);
        const std::size_t slot = f.addEntry("site/logo.gif", c.reference, "site/index.htm");
        f.useSaveTree();
        // Rewritten is expected even where the tags come out unchanged, as for IMGX or a tag
        // already holding a LOWSRC. It means the reference was found and the page written, not
        // that a tag was altered.
        EXPECT_EQ(rewriteImageTags(f.run, f.job(slot, c.pass), logoFacts, c.link), RewriteOutcome::Rewritten);
        std::string out = f.read("site/SmallVersion/index.htm");
        // The number of added line ends depends on how often the reference occurs, so all are cut
        // off before comparing. No page in the table ends in CRLF itself, so nothing of the page
        // is lost.
        while (out.size() >= 2 && out.substr(out.size() - 2) == "\r\n")
            out.resize(out.size() - 2);
        EXPECT_EQ(out, c.expected);
    }
}

// The link comes before the image map, so an edit made tag by tag would already have changed the
// HREF when it met USEMAP. The expected page has the old target and no added line end: the map
// stops the edit of the whole page.
TEST_F(TagRewriteTest, AnImageMapBehindALinkToTheImageIsLeftAlone) {
    sitePage("<A HREF=\"images/logo.gif\">big</A><IMG SRC=\"images/logo.gif\" USEMAP=\"#nav\">");
    EXPECT_EQ(pass(PassKind::Replace, "images/logoKS.jpg"), RewriteOutcome::ImageMap);
    EXPECT_EQ(output(), "<A HREF=\"images/logo.gif\">big</A><IMG SRC=\"images/logo.gif\" USEMAP=\"#nav\">");
}

// a.jpg and A.jpg are two pictures where the disk tells letter case apart: each keeps its own tags.
TEST_F(TagRewriteTest, AReferenceIsMatchedAsTheDiskMatchesNames) {
    // Where letter case is folded, both entries below would stand for one picture and the expected
    // page could not come about.
    if (platform::pathCompareFolds())
        GTEST_SKIP() << "this disk does not tell A.jpg from a.jpg";
    write("site/index.htm", "<IMG SRC=\"A.jpg\"><IMG SRC=\"a.jpg\"><A HREF=A.jpg>A</A>");
    const std::size_t lower = addEntry("site/a.jpg", "a.jpg", "site/index.htm");
    const std::size_t upper = addEntry("site/A.jpg", "A.jpg", "site/index.htm");
    useSaveTree();
    EXPECT_EQ(rewrite(lower, PassKind::Replace, "aKS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(rewrite(upper, PassKind::LowSrc, "ALS.jpg"), RewriteOutcome::Rewritten);
    // Three line ends: one for the single a.jpg, two for A.jpg, whose link counts as an occurrence
    // although a LowSrc pass leaves it unchanged.
    EXPECT_EQ(output(), "<IMG SRC=\"A.jpg\" LOWSRC=\"ALS.jpg\" HEIGHT=120 WIDTH=200><IMG SRC=\"aKS.jpg\" HEIGHT=120 "
                        "WIDTH=200 ALT=\"aKS.jpg 12k\"><A HREF=A.jpg>A</A>\r\n\r\n\r\n");
}

// The scan does not see the pictures of commented-out markup, so their rewrite must not edit
// them either; and the page written is the user's page, comments and all.
TEST_F(TagRewriteTest, CommentsThatHideMarkupStayAsTheyWere) {
    const std::string conditional = "<!--[if lt IE 9]><script src=\"old.js\"></script><![endif]-->";
    // Stands both before and after the real tag. Were it taken for a tag, it would gain
    // attributes, and each pass would add more than the one line end expected for one visible
    // occurrence.
    const std::string draft = "<!-- <IMG SRC=\"images/logo.gif\" WIDTH=1> draft -->";
    // Sits inside the IMG tag and holds a closing bracket of its own. If the tag were taken to end
    // there, HEIGHT, WIDTH and ALT would land inside the comment instead of after BORDER=0.
    const std::string inTag = "<!-- <b> -->";
    sitePage("<HTML>" + conditional + draft + "\n<IMG SRC=\"images/logo.gif\" " + inTag + " BORDER=0>" + draft +
             "<!-- plain text -->");
    EXPECT_EQ(pass(PassKind::LowSrc, "images/logoLS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(pass(PassKind::Replace, "images/logoKS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<HTML>" + conditional + draft +
                            "\n<IMG SRC=\"images/logoKS.jpg\" LOWSRC=\"images/logoLS.jpg\" " + inTag +
                            " BORDER=0 HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">" + draft +
                            "<!-- plain text -->\r\n\r\n");
}

// With its only mention inside a comment the picture counts as not found, and the page gets
// neither an edit nor a line end.
TEST_F(TagRewriteTest, APictureShownOnlyInACommentIsMissing) {
    sitePage("<!-- <IMG SRC=\"images/logo.gif\"> -->");
    EXPECT_EQ(pass(PassKind::Replace, "images/logoKS.jpg"), RewriteOutcome::MissingReference);
    EXPECT_EQ(output(), "<!-- <IMG SRC=\"images/logo.gif\"> -->");
}

// After the first pass the page holds sLS.jpg, whose end reads as s.jpg when letter case is
// ignored. Only a match of the whole reference keeps the Replace pass from changing the LOWSRC
// value.
TEST_F(TagRewriteTest, ReplacementDoesNotTouchTheLowResolutionNameOfTheFirstPass) {
    write("site/index.htm", "<IMG SRC=\"s.jpg\">");
    const std::size_t slot = addEntry("site/s.jpg", "s.jpg", "site/index.htm");
    useSaveTree();
    EXPECT_EQ(rewrite(slot, PassKind::LowSrc, "sLS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(rewrite(slot, PassKind::Replace, "sKS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<IMG SRC=\"sKS.jpg\" LOWSRC=\"sLS.jpg\" HEIGHT=120 WIDTH=200 ALT=\"sKS.jpg 12k\">\r\n\r\n");
}

// When no tag needs a LOWSRC, HEIGHT and WIDTH are not added either. The page is still written,
// which is where the single line end comes from.
TEST_F(TagRewriteTest, BodyWithLowsrcAlreadyIsWrittenBackUnedited) {
    sitePage("<BODY BACKGROUND=\"bg.gif\" LOWSRC=\"bgLS.jpg\">text", "bg.gif");
    EXPECT_EQ(pass(PassKind::LowSrc, "bgLS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<BODY BACKGROUND=\"bg.gif\" LOWSRC=\"bgLS.jpg\">text\r\n");
}

// Two occurrences but one line end: with nothing to edit the page is written back once, not once
// per occurrence.
TEST_F(TagRewriteTest, TagsThatAllHoldALowsrcAreWrittenBackOnceUnedited) {
    sitePage("<BODY BACKGROUND=\"bg.gif\" LOWSRC=\"bgLS.jpg\"><TABLE BACKGROUND=\"bg.gif\" LOWSRC=x.jpg>", "bg.gif");
    EXPECT_EQ(pass(PassKind::LowSrc, "bgLS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(),
              "<BODY BACKGROUND=\"bg.gif\" LOWSRC=\"bgLS.jpg\"><TABLE BACKGROUND=\"bg.gif\" LOWSRC=x.jpg>\r\n");
}

TEST_F(TagRewriteTest, ThousandsOfCopiesOfOneTag) {
    const std::size_t copies = 8000;
    std::string page;
    for (std::size_t i = 0; i < copies; ++i)
        page += "<IMG SRC=\"images/logo.gif\">\n";
    sitePage(page);
    EXPECT_EQ(pass(PassKind::Replace, "images/logoKS.jpg"), RewriteOutcome::Rewritten);
    std::string expected = "<IMG SRC=\"images/logoKS.jpg\" HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">\n";
    // Starts at 1 because the first tag, the only one with HEIGHT and WIDTH, is already in the
    // expected text.
    for (std::size_t i = 1; i < copies; ++i)
        expected += "<IMG SRC=\"images/logoKS.jpg\" ALT=\"logoKS.jpg 12k\">\n";
    for (std::size_t i = 0; i < copies; ++i)
        expected += "\r\n";
    EXPECT_EQ(output(), expected) << "one line end for each occurrence, as one write per occurrence left it";
}

TEST_F(TagRewriteTest, EveryWriteAddsOneLineEnd) {
    sitePage("<IMG SRC=logo.gif><IMG SRC=logo.gif><IMG SRC=logo.gif>", "logo.gif");
    pass(PassKind::Replace, "logoKS.jpg");
    const std::string out = output();
    // The last six characters are three CRLF pairs, one for each of the three tags.
    EXPECT_EQ(out.substr(out.size() - 6), "\r\n\r\n\r\n");
    EXPECT_EQ(out.find("logo.gif"), std::string::npos);
}

// Covers both kinds of placed file: one made for this edit is removed when the edit is refused,
// one that was there before stays.
TEST_F(TagRewriteTest, ImageMapIsLeftAloneAndOnlyAFreshFileTakenBack) {
    sitePage("<IMG SRC=\"images/logo.gif\" USEMAP=\"#nav\">");
    const std::string fresh = write("site/SmallVersion/images/logoKS.jpg", "new");
    const std::string kept = write("site/SmallVersion/images/otherKS.jpg", "from an earlier conversion");
    // Set beforehand so that the check after the pass shows the rewrite itself clearing it.
    site.resourceTable[logo].selected = true;

    EXPECT_EQ(pass(PassKind::Replace, "images/logoKS.jpg", PlacedImage{fresh, true}), RewriteOutcome::ImageMap);
    EXPECT_FALSE(exists("site/SmallVersion/images/logoKS.jpg"));
    EXPECT_EQ(output(), "<IMG SRC=\"images/logo.gif\" USEMAP=\"#nav\">");
    EXPECT_FALSE(site.resourceTable[logo].selected);
    // Exactly one event, asserted before its fields are read, since indexing an empty list would
    // be undefined.
    ASSERT_EQ(events.count<events::RowDropped>(), 1u);
    EXPECT_EQ(events.all<events::RowDropped>()[0].slot, logo);
    EXPECT_EQ(events.all<events::RowDropped>()[0].path, at("site/images/logo.gif"));

    // The row is already deselected here, yet the outcome is the same: the page decides it, not
    // the selection.
    EXPECT_EQ(pass(PassKind::Replace, "images/otherKS.jpg", PlacedImage{kept, false}), RewriteOutcome::ImageMap);
    EXPECT_TRUE(exists("site/SmallVersion/images/otherKS.jpg")) << "another page may show that file";
}

// Unlike an image map, a missing reference is told to the user and leaves the row in place. The
// page keeps its exact text, without the line end a write would add.
TEST_F(TagRewriteTest, MissingReferenceIsReportedAndNothingWritten) {
    sitePage("<IMG SRC=\"images/other.gif\">");
    EXPECT_EQ(pass(PassKind::Replace, "images/logoKS.jpg"), RewriteOutcome::MissingReference);
    const auto missing = events.all<events::ReferenceNotFound>();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].reference, "images/logo.gif");
    EXPECT_EQ(missing[0].page, at("site/index.htm"));
    EXPECT_EQ(messagesTold(), 1u);
    EXPECT_FALSE(rowDropped(logo)) << "the row stays selected";
    EXPECT_EQ(output(), "<IMG SRC=\"images/other.gif\">");
}

TEST_F(TagRewriteTest, OverwriteModeEditsThePageInPlace) {
    sitePage("<IMG SRC=\"images/logo.gif\">");
    // Replaces the save-tree mode that sitePage has set, so the edit goes to the user's own page.
    useOverwrite();
    pass(PassKind::Replace, "images/logoKS.jpg");
    EXPECT_EQ(read("site/index.htm"),
              "<IMG SRC=\"images/logoKS.jpg\" HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">\r\n");
    // The full set of files shows that no copy of the page is left elsewhere. The row needs no
    // image file on disk either.
    EXPECT_EQ(files(), (std::set<std::string>{"site/index.htm"}));
}

// The page lies beside the index directory, not below it, so it has no place in the save tree. The
// edit is refused, the row dropped and the newly placed image removed.
TEST_F(TagRewriteTest, PageOutsideTheIndexDirectoryIsNotWritten) {
    write("other/p.htm", "<IMG SRC=\"../site/logo.gif\">");
    logo = addEntry("site/logo.gif", "../site/logo.gif", "other/p.htm");
    const std::string fresh = write("site/SmallVersion/logoKS.jpg", "new");
    useSaveTree();
    EXPECT_EQ(pass(PassKind::Replace, "logoKS.jpg", PlacedImage{fresh, true}), RewriteOutcome::NoOutputPage);
    EXPECT_FALSE(site.resourceTable[logo].selected);
    EXPECT_TRUE(rowDropped(logo));
    EXPECT_EQ(files(), (std::set<std::string>{"other/p.htm"}));
}

// Three pictures on one page, edited one after the other as a pass does, with or without a hold.
class PageHoldTest : public TagRewriteTest {
protected:
    // Fills slots in page order, so slots[0], slots[1] and slots[2] are the rows of a.gif, b.gif
    // and c.gif.
    PageHoldTest() {
        write("site/index.htm", "<IMG SRC=a.gif><IMG SRC=b.gif ALT=b><IMG SRC=c.gif>");
        for (const char* name : {"a", "b", "c"})
            slots.push_back(
                addEntry(std::string("site/") + name + ".gif", std::string(name) + ".gif", "site/index.htm"));
        useSaveTree();
    }
    // Builds the file name from the index: picture 1 gives 'a' + 1 = 'b' and so "bKS.jpg". A null
    // hold makes the edit write the page itself.
    RewriteOutcome edit(std::size_t picture, PageHold* hold) {
        const std::string name = std::string(1, static_cast<char>('a' + picture)) + "KS.jpg";
        return rewrite(slots[picture], PassKind::Replace, name, {at("site/SmallVersion/" + name), true}, hold);
    }
    // False both for a picture without a result and for one whose replacement is still empty. A
    // held edit must give false until its page has been written, or the record would claim a
    // change the disk does not have.
    bool converted(char name) const {
        const PictureResult* result = record.pictures.find(at(std::string("site/") + name + ".gif"));
        return result && !result->replacement.empty();
    }
    std::vector<std::size_t> slots;
};

// Makes the same three edits twice, first without and then with a hold, and expects identical
// pages. Holding may change only when the page is written.
TEST_F(PageHoldTest, HeldEditsWriteThePageThatEditsWrittenOneByOneWrite) {
    for (std::size_t picture = 0; picture < 3; ++picture)
        ASSERT_EQ(edit(picture, nullptr), RewriteOutcome::Rewritten);
    const std::string oneByOne = output();
    // Puts the unedited page back, so that both rounds start from the same text.
    write("site/SmallVersion/index.htm", read("site/index.htm"));

    PageHold hold(run);
    EXPECT_EQ(edit(0, &hold), RewriteOutcome::Rewritten); // the page's first edit is written at once
    const std::string first = output();
    EXPECT_EQ(edit(1, &hold), RewriteOutcome::Held);
    EXPECT_EQ(edit(2, &hold), RewriteOutcome::Held);
    EXPECT_EQ(output(), first);
    EXPECT_FALSE(converted('b'));
    // The page stays held only if the next item is a picture on that same page. With false as the
    // second argument the same page is written, although the path matches.
    hold.writeUnlessNextIs(site.resourceTable[slots[0]].page, true); // a picture of the same page
    EXPECT_EQ(output(), first);
    hold.writeUnlessNextIs(site.resourceTable[slots[0]].page, false); // an applet of it
    EXPECT_EQ(output(), oneByOne);
    EXPECT_TRUE(converted('b') && converted('c'));
    EXPECT_EQ(messagesTold(), 0u);
}

// Covers two ways out of a hold besides an explicit write: another file about to take the page's
// path, and the end of the hold's life.
TEST_F(PageHoldTest, HeldPageIsWrittenBeforeAFileTakesItsPlaceAndWhenTheHoldEnds) {
    edit(0, nullptr);
    edit(1, nullptr);
    const std::string twoEdits = output();
    write("site/SmallVersion/index.htm", read("site/index.htm"));
    record.pictures.clear();
    {
        // The block ends the hold before the page and the record are reset below, so nothing of it
        // can reach the second half of the test.
        PageHold hold(run);
        edit(0, &hold);
        EXPECT_EQ(edit(1, &hold), RewriteOutcome::Held);
        // A different path must leave the held page alone; the next call, with the page's own
        // path, writes it.
        hold.writeIfAt(at("site/SmallVersion/other.htm"));
        EXPECT_FALSE(converted('b'));
        hold.writeIfAt(at("site/SmallVersion/index.htm"));
        EXPECT_TRUE(converted('b'));
        EXPECT_EQ(output(), twoEdits);
        EXPECT_EQ(edit(2, &hold), RewriteOutcome::Rewritten); // the page's first edit since it was written
    }
    write("site/SmallVersion/index.htm", read("site/index.htm"));
    record.pictures.clear();
    {
        PageHold hold(run);
        edit(0, &hold);
        // Nothing asks for a write after this, so the page checked below can only have been
        // written by the destructor.
        EXPECT_EQ(edit(1, &hold), RewriteOutcome::Held);
    }
    EXPECT_TRUE(converted('b'));
    EXPECT_EQ(output(), twoEdits);
}

// The edit of a.gif is written at once; those of b.gif and c.gif wait and are lost together when
// the write fails. That gives one message and one recorded failure for the page, not one per
// picture.
TEST_F(PageHoldTest, HeldPageThatCannotBeWrittenSaysSoAndCountsNoneOfItsHeldPictures) {
    PageHold hold(run);
    edit(0, &hold);
    edit(1, &hold);
    edit(2, &hold);
    // The file has to go first, as a directory cannot be made under a name already in use. A
    // directory at that path then makes the write fail.
    std::filesystem::remove(dir.hostPath("site/SmallVersion/index.htm"));
    dir.makeDir("site/SmallVersion/index.htm"); // the page can no longer be written
    hold.write();
    EXPECT_FALSE(converted('b') || converted('c'));
    const auto notAltered = events.all<events::PageNotAltered>();
    ASSERT_EQ(notAltered.size(), 1u);
    EXPECT_EQ(notAltered[0].path, at("site/SmallVersion/index.htm"));
    ASSERT_EQ(record.failures.size(), 1u);
    EXPECT_EQ(record.failures[0].path, at("site/SmallVersion/index.htm"));
    EXPECT_EQ(record.failures[0].reason, "the page could not be written");
    // The failed write must have emptied the hold; a retry would raise the message count to 2.
    hold.write(); // nothing is held any more
    EXPECT_EQ(messagesTold(), 1u);
}

// A pass edits a page once for each picture on it. An edit that searches and copies the whole page
// each time takes its length times its pictures: hours on this page instead of a few seconds.
TEST_F(TagRewriteTest, APageOfManyPicturesIsEditedInTimeLinearInItsLength) {
    constexpr std::size_t pictures = 20000;
    const auto name = [](std::size_t i) { return "p" + std::to_string(i); };
    std::string page, expected;
    for (std::size_t i = 0; i < pictures; ++i) {
        page += "<P><IMG SRC=\"" + name(i) + ".gif\" BORDER=0>\n";
        expected +=
            "<P><IMG SRC=\"" + name(i) + "KS.jpg\" BORDER=0 HEIGHT=120 WIDTH=200 ALT=\"" + name(i) + "KS.jpg 12k\">\n";
    }
    write("site/index.htm", page);
    std::vector<std::size_t> slots;
    for (std::size_t i = 0; i < pictures; ++i)
        slots.push_back(addEntry("site/" + name(i) + ".gif", name(i) + ".gif", "site/index.htm"));
    useSaveTree();
    {
        // The block makes the hold write the page before the output is read below.
        PageHold hold(run);
        for (std::size_t i = 0; i < pictures; ++i) {
            // Only the first edit writes the page; the other 19999 are held. The assertion ends
            // the test at the first wrong outcome instead of reporting thousands.
            ASSERT_EQ(rewrite(slots[i], PassKind::Replace, name(i) + "KS.jpg", {}, &hold),
                      i == 0 ? RewriteOutcome::Rewritten : RewriteOutcome::Held);
        }
    }
    // Holding does not change the line ends: 20000 pictures still leave 20000 of them, though the
    // page is written far less often.
    for (std::size_t i = 0; i < pictures; ++i)
        expected += "\r\n";
    // Compared as a bool, since on failure EXPECT_EQ would print both texts, each over a megabyte
    // long.
    EXPECT_TRUE(output() == expected);
    EXPECT_EQ(messagesTold(), 0u);
}

TEST_F(TagRewriteTest, AnEditedPageReplacesThePageWholeOrSaysItCannotAlterIt) {
    // The old text is longer than the new one, so a write that did not shorten the file would
    // leave its tail after the five characters of "new" and CRLF.
    const std::string page = write("p.htm", "a much longer old text than the new one");
    PageUnderEdit edited("new", {});
    edited.addLineEnds(1);
    EXPECT_TRUE(writeEditedPage(run, edited, page));
    EXPECT_EQ(read("p.htm"), "new\r\n");
    EXPECT_EQ(messagesTold(), 0u);

    dir.makeDir("d.htm"); // a directory where the page must go
    // On failure the function returns false and sends the event itself, but leaves the run's
    // record alone.
    EXPECT_FALSE(writeEditedPage(run, edited, at("d.htm")));
    const auto notAltered = events.all<events::PageNotAltered>();
    ASSERT_EQ(notAltered.size(), 1u);
    EXPECT_EQ(notAltered[0].path, at("d.htm"));
    EXPECT_TRUE(record.failures.empty()) << "the caller records what it could not write";
}

} // namespace
} // namespace kestrim::test

/*
 * Checks how a page is edited once a picture has a converted file: a "replace" pass puts the new
 * link in place of the old reference, and a "lowsrc" pass adds a LOWSRC attribute beside it.
 * rewriteImageTagsWith works on the output page, so passes over one page add up, and its result
 * tells whether the page was written, held back or left alone. The TagEdits tests call the text
 * functions below it directly, without files. The PageHold tests cover edits that are collected in
 * memory and written together. Written pages gain line ends at their end, which the expected texts
 * count.
 */
#include "rewrite/TagRewrite.h"

#include "core/Text.h"
#include "platform/PathCompare.h"
#include "rewrite/PageHold.h"
#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

// The three values differ, so swapped sizes would show in the expected tags. The byte count
// appears there as 12k.
const ImageFacts logoFacts{200, 120, 12345}; // 200 wide, 120 high, 12345 bytes

class TagRewriteTest : public ::testing::Test, public SiteFixture {
protected:
    // A page in the index directory with one image entry, in save-tree mode.
    void sitePage(std::string_view pageText, std::string reference = "images/logo.gif") {
        // Only the page is put on disk. The picture has a row but no file, since the rewrite takes
        // its size from the facts passed in.
        write("site/index.htm", pageText);
        addEntry("site/images/logo.gif", std::move(reference), "site/index.htm");
        useSaveTree();
        resolveSaveDir(window);
    }
    RewriteOutcome pass(std::string option, std::string link, const PlacedImage& placed = {}) {
        // The option has to be set before currentJob, which builds the job from the settings the
        // site has at that moment.
        site().replaceOption = std::move(option);
        return rewriteImageTagsWith(window, currentJob(), logoFacts, link, placed);
    }
    std::string output() const { return read("site/SmallVersion/index.htm"); }
};

TEST_F(TagRewriteTest, ReplacementPassOfTheWorkedExample) {
    sitePage("<IMG SRC=\"images/logo.gif\" BORDER=0>");
    EXPECT_EQ(pass("replace", "images/logoKS.jpg"), RewriteOutcome::Rewritten);
    // The link is swapped where it stood, and the new attributes go in front of the closing
    // bracket in the order HEIGHT, WIDTH, ALT.
    EXPECT_EQ(output(), "<IMG SRC=\"images/logoKS.jpg\" BORDER=0 HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">\r\n");
    EXPECT_EQ(read("site/index.htm"), "<IMG SRC=\"images/logo.gif\" BORDER=0>");
}

TEST_F(TagRewriteTest, LowResolutionPassThenReplacementPassAddUp) {
    sitePage("<IMG SRC=\"images/logo.gif\" BORDER=0>");
    EXPECT_EQ(pass("lowsrc", "images/logoLS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<IMG SRC=\"images/logo.gif\" LOWSRC=\"images/logoLS.jpg\" BORDER=0 HEIGHT=120 WIDTH=200>\r\n");
    EXPECT_EQ(pass("replace", "images/logoKS.jpg"), RewriteOutcome::Rewritten);
    // The second pass starts from the output of the first: LOWSRC is kept, HEIGHT and WIDTH are
    // not added again, and the second write leaves a second line end.
    EXPECT_EQ(output(), "<IMG SRC=\"images/logoKS.jpg\" LOWSRC=\"images/logoLS.jpg\" BORDER=0 HEIGHT=120 WIDTH=200 "
                        "ALT=\"logoKS.jpg 12k\">\r\n\r\n");
}

struct TagCase {
    const char* name;
    const char* page;
    const char* reference;
    const char* option;
    const char* link;
    const char* expected; // the output page without its added line ends
};

TEST_F(TagRewriteTest, TagEditsFollowTheWholeReferencesOfThePage) {
    // Reading the table: HEIGHT and WIDTH go into the first picture tag that shows the image,
    // while ALT or LOWSRC goes into each such tag. So with logo.gif shown twice the second tag
    // gets ALT alone. An attribute counts as present only when its name touches the equals sign
    // for HEIGHT, but LOWSRC is also recognised with blanks around it. When no tag can take a
    // LOWSRC, sizes are left out too. A reference with "ls" in it, such as tools.gif, gets no ALT.
    const TagCase cases[] = {
        {"not found inside a longer name", "<IMG SRC=biglogo.gif><IMG SRC=logo.gif>", "logo.gif", "replace",
         "logoKS.jpg",
         "<IMG SRC=biglogo.gif><IMG SRC=logoKS.jpg HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"not found as the end of a path", "<IMG SRC=\"x/logo.gif\"><IMG SRC=\"logo.gif\">", "logo.gif",
         "lowsrc", "logoLS.jpg",
         "<IMG SRC=\"x/logo.gif\"><IMG SRC=\"logo.gif\" LOWSRC=\"logoLS.jpg\" HEIGHT=120 WIDTH=200>"},
        {"a link to the image gets only its new target", "<A HREF = 'logo.gif'>x</A><IMG SRC=logo.gif>",
         "logo.gif", "replace", "logoKS.jpg",
         "<A HREF = 'logoKS.jpg'>x</A><IMG SRC=logoKS.jpg HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"a link to the image gets no LOWSRC", "<A HREF=\"logo.gif\">x</A><img\nsrc=logo.gif>", "logo.gif",
         "lowsrc", "logoLS.jpg",
         "<A HREF=\"logo.gif\">x</A><img\nsrc=logo.gif LOWSRC=\"logoLS.jpg\" HEIGHT=120 WIDTH=200>"},
        {"a page that only links to the image", "<A HREF=logo.gif>big</A>", "logo.gif", "replace",
         "logoKS.jpg", "<A HREF=logoKS.jpg>big</A>"},
        {"nor does any other tag naming it", "<IMGX SRC=logo.gif><INPUT SRC=logo.gif>", "logo.gif", "lowsrc",
         "logoLS.jpg", "<IMGX SRC=logo.gif><INPUT SRC=logo.gif>"},
        {"existing HEIGHT kept", "<IMG SRC=\"logo.gif\" HEIGHT=7>", "logo.gif", "replace", "logoKS.jpg",
         "<IMG SRC=\"logoKS.jpg\" HEIGHT=7 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"HEIGHT with a blank gets a second one", "<IMG SRC=logo.gif HEIGHT =7>", "logo.gif", "replace",
         "logoKS.jpg", "<IMG SRC=logoKS.jpg HEIGHT =7 HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"shown twice", "<IMG SRC=logo.gif> and <IMG SRC=logo.gif>", "logo.gif", "replace", "logoKS.jpg",
         "<IMG SRC=logoKS.jpg HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\"> and <IMG SRC=logoKS.jpg "
         "ALT=\"logoKS.jpg 12k\">"},
        {"shown twice, first has ALT", "<IMG SRC=logo.gif ALT=x> <IMG SRC=logo.gif>", "logo.gif", "lowsrc",
         "logoLS.jpg",
         "<IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\" ALT=x HEIGHT=120 WIDTH=200> <IMG SRC=logo.gif "
         "LOWSRC=\"logoLS.jpg\">"},
        {"ls in the reference suppresses ALT", "<IMG SRC=tools.gif>", "tools.gif", "replace", "toolsKS.jpg",
         "<IMG SRC=toolsKS.jpg HEIGHT=120 WIDTH=200>"},
        {"unquoted replace", "<IMG SRC=logo.gif HEIGHT=1>", "logo.gif", "replace", "logoKS.jpg",
         "<IMG SRC=logoKS.jpg HEIGHT=1 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
        {"unquoted lowsrc", "<IMG SRC=logo.gif HEIGHT=1>", "logo.gif", "lowsrc", "logoLS.jpg",
         "<IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\" HEIGHT=1 WIDTH=200>"},
        {"body background lowsrc", "<BODY BACKGROUND=\"logo.gif\">", "logo.gif", "lowsrc", "logoLS.jpg",
         "<BODY BACKGROUND=\"logo.gif\" LOWSRC=\"logoLS.jpg\" HEIGHT=120 WIDTH=200>"},
        {"tag with a LOWSRC gets no second one", "<IMG SRC=\"logo.gif\" lowsrc = \"old.jpg\">", "logo.gif",
         "lowsrc", "logoLS.jpg", "<IMG SRC=\"logo.gif\" lowsrc = \"old.jpg\">"},
        {"only the tag without one gets it", "<IMG SRC=logo.gif LOWSRC=old.jpg><IMG SRC=logo.gif>",
         "logo.gif", "lowsrc", "logoLS.jpg",
         "<IMG SRC=logo.gif LOWSRC=old.jpg HEIGHT=120 WIDTH=200><IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\">"},
        {"one tag naming the image twice gets one", "<IMG SRC=logo.gif DYNSRC=logo.gif>", "logo.gif",
         "lowsrc", "logoLS.jpg",
         "<IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\" DYNSRC=logo.gif HEIGHT=120 WIDTH=200>"},
        {"a longer attribute name is no LOWSRC", "<IMG SRC=logo.gif DATA-LOWSRC=x>", "logo.gif", "lowsrc",
         "logoLS.jpg", "<IMG SRC=logo.gif LOWSRC=\"logoLS.jpg\" DATA-LOWSRC=x HEIGHT=120 WIDTH=200>"},
        {"comment with markup kept", "<!-- <b>old</b> --><IMG SRC=logo.gif>", "logo.gif", "replace",
         "logoKS.jpg", "<!-- <b>old</b> --><IMG SRC=logoKS.jpg HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own site: an output page left by one case would be the text the next
        // one edits.
        SiteFixture f;
        f.write("site/index.htm", c.page);
        f.addEntry("site/logo.gif", c.reference, "site/index.htm");
        f.useSaveTree();
        f.site().replaceOption = c.option;
        EXPECT_EQ(rewriteImageTagsWith(f.window, f.currentJob(), logoFacts, c.link),
                  RewriteOutcome::Rewritten);
        std::string out = f.read("site/SmallVersion/index.htm");
        // The number of line ends depends on how often the image occurs. It is cut off here so
        // that the table shows the tags alone; other tests count the line ends.
        while (out.size() >= 2 && out.substr(out.size() - 2) == "\r\n")
            out.resize(out.size() - 2);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(TagRewriteTest, AnImageMapBehindALinkToTheImageIsLeftAlone) {
    // The link is the first occurrence and could be edited by itself. The USEMAP in the later tag
    // still stops the whole pass, so the link keeps its old target and goes on matching the
    // picture shown.
    sitePage("<A HREF=\"images/logo.gif\">big</A><IMG SRC=\"images/logo.gif\" USEMAP=\"#nav\">");
    EXPECT_EQ(pass("replace", "images/logoKS.jpg"), RewriteOutcome::ImageMap);
    EXPECT_EQ(output(), "<A HREF=\"images/logo.gif\">big</A><IMG SRC=\"images/logo.gif\" USEMAP=\"#nav\">");
}

// a.jpg and A.jpg are two pictures where the disk tells letter case apart: each keeps its own tags.
TEST_F(TagRewriteTest, AReferenceIsMatchedAsTheDiskMatchesNames) {
    if (platform::pathCompareFolds())
        GTEST_SKIP() << "this disk does not tell A.jpg from a.jpg";
    write("site/index.htm", "<IMG SRC=\"A.jpg\"><IMG SRC=\"a.jpg\"><A HREF=A.jpg>A</A>");
    const std::size_t lower = addEntry("site/a.jpg", "a.jpg", "site/index.htm");
    const std::size_t upper = addEntry("site/A.jpg", "A.jpg", "site/index.htm");
    useSaveTree();
    resolveSaveDir(window);
    // Adding the second row made it the current one, so the first has to be selected again.
    makeCurrent(lower);
    EXPECT_EQ(pass("replace", "aKS.jpg"), RewriteOutcome::Rewritten);
    makeCurrent(upper);
    EXPECT_EQ(pass("lowsrc", "ALS.jpg"), RewriteOutcome::Rewritten);
    // Three line ends: one from replacing a.jpg, and two from the LOWSRC pass, because A.jpg
    // occurs in an image and in a link. The link counts as an occurrence although it is not
    // edited.
    EXPECT_EQ(output(),
              "<IMG SRC=\"A.jpg\" LOWSRC=\"ALS.jpg\" HEIGHT=120 WIDTH=200><IMG SRC=\"aKS.jpg\" HEIGHT=120 "
              "WIDTH=200 ALT=\"aKS.jpg 12k\"><A HREF=A.jpg>A</A>\r\n\r\n\r\n");
}

// The scan does not see the pictures of commented-out markup, so their rewrite must not edit
// them either; and the page written is the user's page, comments and all.
TEST_F(TagRewriteTest, CommentsThatHideMarkupStayAsTheyWere) {
    const std::string conditional = "<!--[if lt IE 9]><script src=\"old.js\"></script><![endif]-->";
    const std::string draft = "<!-- <IMG SRC=\"images/logo.gif\" WIDTH=1> draft -->";
    const std::string inTag = "<!-- <b> -->";
    // The reference occurs three times in the text, but just one of them is markup that the
    // browser shows. The comment inside the tag also holds a closing bracket that must not be
    // taken for the end of the tag.
    sitePage("<HTML>" + conditional + draft + "\n<IMG SRC=\"images/logo.gif\" " + inTag + " BORDER=0>" + draft +
             "<!-- plain text -->");
    EXPECT_EQ(pass("lowsrc", "images/logoLS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(pass("replace", "images/logoKS.jpg"), RewriteOutcome::Rewritten);
    // One line end for each of the two passes: the commented-out copies are neither edited nor
    // counted. The comment inside the tag keeps its place, with LOWSRC put before it, directly
    // behind the SRC value.
    EXPECT_EQ(output(), "<HTML>" + conditional + draft +
                            "\n<IMG SRC=\"images/logoKS.jpg\" LOWSRC=\"images/logoLS.jpg\" " + inTag +
                            " BORDER=0 HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">" + draft +
                            "<!-- plain text -->\r\n\r\n");
}

TEST_F(TagRewriteTest, APictureShownOnlyInACommentIsMissing) {
    sitePage("<!-- <IMG SRC=\"images/logo.gif\"> -->");
    EXPECT_EQ(pass("replace", "images/logoKS.jpg"), RewriteOutcome::MissingReference);
    // The output page holds the text of the page unedited, without an added line end.
    EXPECT_EQ(output(), "<!-- <IMG SRC=\"images/logo.gif\"> -->");
}

TEST_F(TagRewriteTest, ReplacementDoesNotTouchTheLowResolutionNameOfTheFirstPass) {
    // When letter case is ignored, s.jpg is the tail of sLS.jpg. A search that did not ask for the
    // whole value would hit the LOWSRC of the first pass and spoil it.
    write("site/index.htm", "<IMG SRC=\"s.jpg\">");
    addEntry("site/s.jpg", "s.jpg", "site/index.htm");
    useSaveTree();
    resolveSaveDir(window);
    site().replaceOption = "lowsrc";
    EXPECT_EQ(rewriteImageTagsWith(window, currentJob(), logoFacts, "sLS.jpg"), RewriteOutcome::Rewritten);
    site().replaceOption = "replace";
    EXPECT_EQ(rewriteImageTagsWith(window, currentJob(), logoFacts, "sKS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<IMG SRC=\"sKS.jpg\" LOWSRC=\"sLS.jpg\" HEIGHT=120 WIDTH=200 ALT=\"sKS.jpg 12k\">\r\n\r\n");
}

TEST(TagEdits, AReferenceCountsOnlyAsAWholeAttributeValue) {
    struct Case {
        const char* text;
        std::size_t expected; // npos: not found
    };
    // The expected number is the offset of the name itself, behind quotes and blanks. In the last
    // case the first tag takes offsets 0 to 26, the second starts at 27 and its value nine further
    // on, at 36. An unclosed tag still counts, while a name in plain text does not.
    const Case cases[] = {
        {"<IMG SRC=logo.gif>", 9},
        {"<IMG SRC=\"logo.gif\">", 10},
        {"<IMG SRC = ' LOGO.GIF ' >", 13},
        {"<IMG SRC=logo.gif", 9},
        {"<IMG SRC=logo.gif\tBORDER=0>", 9},
        {"<IMG SRC=biglogo.gif>", npos},
        {"<IMG SRC=\"x/logo.gif\">", npos},
        {"<IMG SRC=logo.gif.bak>", npos},
        {"<IMG SRC=\"\"logo.gif\">", npos},
        {"see logo.gif here", npos},
        {"<IMG SRC=biglogo.gif ALT=x><IMG SRC=logo.gif>", 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(findAttributeValue(c.text, "logo.gif"), c.expected);
    }
    // The value ends in S.jpg, which equals the reference when case is ignored, but it is not the
    // whole value.
    EXPECT_EQ(findAttributeValue("LOWSRC=\"sLS.jpg\"", "s.jpg"), npos);
    // The search starts at offset 5, behind the start of the first match at 4, and so finds the
    // second one at 14. Walking a page from match to match relies on this.
    EXPECT_EQ(findAttributeValue("SRC=a.gif SRC=a.gif", "a.gif", 5), 14u);
    // An empty reference finds nothing, so it cannot match over and over without moving on.
    EXPECT_EQ(findAttributeValue("SRC=a.gif", ""), npos);
    // Exact passes over A.jpg at 4 and takes 14; Folded takes the first one.
    EXPECT_EQ(findAttributeValue("SRC=A.jpg SRC=a.jpg", "a.jpg", 0, ReferenceCase::Exact), 14u);
    EXPECT_EQ(findAttributeValue("SRC=A.jpg SRC=a.jpg", "a.jpg", 0, ReferenceCase::Folded), 4u);
    EXPECT_EQ(findAttributeValue("SRC=A.jpg", "a.jpg", 0, ReferenceCase::Exact), npos);
}

TEST(TagEdits, PictureTagsAreImgAndBody) {
    struct Case {
        const char* text;
        std::size_t expected; // the first occurrence of a.gif in a picture tag; npos: none
    };
    // IMG and BODY count in either letter case and with a tab behind the name. IMAGES merely
    // begins like IMG, and a value outside a tag is in no picture tag. In the fourth case the link
    // holds the name at 8, but the picture has it at 23.
    const Case cases[] = {
        {"<IMG SRC=a.gif>", 9},
        {"<img\tsrc=a.gif>", 9},
        {"<body background=a.gif>", 17},
        {"<A HREF=a.gif><IMG SRC=a.gif>", 23},
        {"<A HREF=a.gif>", npos},
        {"<IMAGES SRC=a.gif><LINK HREF=a.gif>", npos},
        {"SRC=a.gif", npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(findPictureValue(c.text, "a.gif", 0, ReferenceCase::Folded), c.expected);
        // The first occurrence in any tag may lie in a link. inPictureTag has to agree with
        // findPictureValue: for the link followed by an image, 8 is not 23, so the answer must be
        // no.
        const std::size_t first = findAttributeValue(c.text, "a.gif");
        EXPECT_EQ(inPictureTag(c.text, first), first == c.expected);
    }
}

TEST_F(TagRewriteTest, BodyWithLowsrcAlreadyIsWrittenBackUnedited) {
    sitePage("<BODY BACKGROUND=\"bg.gif\" LOWSRC=\"bgLS.jpg\">text", "bg.gif");
    // The pass still reports Rewritten and writes the page, with one line end more, although no
    // tag could take the attribute. The missing HEIGHT and WIDTH are not added either.
    EXPECT_EQ(pass("lowsrc", "bgLS.jpg"), RewriteOutcome::Rewritten);
    EXPECT_EQ(output(), "<BODY BACKGROUND=\"bg.gif\" LOWSRC=\"bgLS.jpg\">text\r\n");
}

TEST_F(TagRewriteTest, TagsThatAllHoldALowsrcAreWrittenBackOnceUnedited) {
    sitePage("<BODY BACKGROUND=\"bg.gif\" LOWSRC=\"bgLS.jpg\"><TABLE BACKGROUND=\"bg.gif\" LOWSRC=x.jpg>", "bg.gif");
    EXPECT_EQ(pass("lowsrc", "bgLS.jpg"), RewriteOutcome::Rewritten);
    // The image occurs twice but the page gains one line end: with nothing to edit it is written
    // back a single time, and not once for each occurrence.
    EXPECT_EQ(output(), "<BODY BACKGROUND=\"bg.gif\" LOWSRC=\"bgLS.jpg\"><TABLE BACKGROUND=\"bg.gif\" LOWSRC=x.jpg>\r\n");
}

TEST_F(TagRewriteTest, ThousandsOfCopiesOfOneTag) {
    const std::size_t copies = 8000;
    std::string page;
    for (std::size_t i = 0; i < copies; ++i)
        page += "<IMG SRC=\"images/logo.gif\">\n";
    sitePage(page);
    EXPECT_EQ(pass("replace", "images/logoKS.jpg"), RewriteOutcome::Rewritten);
    // The first copy differs from the rest because it alone receives HEIGHT and WIDTH.
    std::string expected = "<IMG SRC=\"images/logoKS.jpg\" HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">\n";
    for (std::size_t i = 1; i < copies; ++i)
        expected += "<IMG SRC=\"images/logoKS.jpg\" ALT=\"logoKS.jpg 12k\">\n";
    // These come after the whole text, not after each tag: 8000 occurrences give 8000 line ends at
    // the end of the page.
    for (std::size_t i = 0; i < copies; ++i)
        expected += "\r\n";
    EXPECT_EQ(output(), expected) << "one line end for each occurrence, as one write per occurrence left it";
}

TEST_F(TagRewriteTest, EveryWriteAddsOneLineEnd) {
    sitePage("<IMG SRC=logo.gif><IMG SRC=logo.gif><IMG SRC=logo.gif>", "logo.gif");
    pass("replace", "logoKS.jpg");
    const std::string out = output();
    EXPECT_EQ(out.substr(out.size() - 6), "\r\n\r\n\r\n");
    EXPECT_EQ(out.find("logo.gif"), std::string::npos);
}

TEST_F(TagRewriteTest, ImageMapIsLeftAloneAndOnlyAFreshFileTakenBack) {
    sitePage("<IMG SRC=\"images/logo.gif\" USEMAP=\"#nav\">");
    // Two converted files that differ in one respect: the first is passed on as newly made by this
    // pass, the second as already there. Just the first may be deleted when the page turns out not
    // to use it.
    const std::string fresh = write("site/SmallVersion/images/logoKS.jpg", "new");
    const std::string kept = write("site/SmallVersion/images/otherKS.jpg", "from an earlier conversion");
    site().resourceTable[1].selected = true;
    // The picture has slot 1 in the table and position 0 in the list. Both selections must be
    // cleared when its page is left alone.
    window.lstImages.add(dir.hostPath("site/images/logo.gif"), true, 1);

    EXPECT_EQ(pass("replace", "images/logoKS.jpg", PlacedImage{fresh, true}), RewriteOutcome::ImageMap);
    // No page was changed to show the new file, so leaving it would put an unused picture into the
    // output.
    EXPECT_FALSE(exists("site/SmallVersion/images/logoKS.jpg"));
    EXPECT_EQ(output(), "<IMG SRC=\"images/logo.gif\" USEMAP=\"#nav\">");
    EXPECT_FALSE(site().resourceTable[1].selected);
    EXPECT_FALSE(window.lstImages.selected[0]);

    EXPECT_EQ(pass("replace", "images/otherKS.jpg", PlacedImage{kept, false}), RewriteOutcome::ImageMap);
    EXPECT_TRUE(exists("site/SmallVersion/images/otherKS.jpg")) << "another page may show that file";
}

TEST_F(TagRewriteTest, MissingReferenceIsReportedAndNothingWritten) {
    sitePage("<IMG SRC=\"images/other.gif\">");
    EXPECT_EQ(pass("replace", "images/logoKS.jpg"), RewriteOutcome::MissingReference);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].caption, "Kestrim Missing Image");
    // The message gives the reference as the page row has it, and the page by its host path in the
    // site rather than by its output path.
    EXPECT_EQ(desktop.messages[0].text,
              "Cannot find the image images/logo.gif in the file " + dir.hostPath("site/index.htm"));
    EXPECT_EQ(output(), "<IMG SRC=\"images/other.gif\">");
}

TEST_F(TagRewriteTest, OverwriteModeEditsThePageInPlace) {
    sitePage("<IMG SRC=\"images/logo.gif\">");
    // sitePage chose save-tree mode. Switching here is early enough, because pass builds its job
    // afterwards from the controls as they are then.
    useOverwrite();
    pass("replace", "images/logoKS.jpg");
    EXPECT_EQ(read("site/index.htm"),
              "<IMG SRC=\"images/logoKS.jpg\" HEIGHT=120 WIDTH=200 ALT=\"logoKS.jpg 12k\">\r\n");
    // No file appears in a save tree, and nothing is left beside the page from writing it.
    EXPECT_EQ(files(), (std::set<std::string>{"site/index.htm"}));
}

TEST_F(TagRewriteTest, PageOutsideTheIndexDirectoryIsNotWritten) {
    write("other/p.htm", "<IMG SRC=\"../site/logo.gif\">");
    addEntry("site/logo.gif", "../site/logo.gif", "other/p.htm");
    const std::string fresh = write("site/SmallVersion/logoKS.jpg", "new");
    useSaveTree();
    // other/p.htm lies beside the index directory and gets no output path, so the pass ends before
    // any edit. As with an image map, the new file is removed and the row is deselected.
    EXPECT_EQ(pass("replace", "logoKS.jpg", PlacedImage{fresh, true}), RewriteOutcome::NoOutputPage);
    EXPECT_FALSE(site().resourceTable[1].selected);
    EXPECT_EQ(files(), (std::set<std::string>{"other/p.htm"}));
}

TEST(TagEdits, EnclosingTagAndInsertions) {
    const std::string page = "ab <IMG SRC=x.gif BORDER=0> cd";
    const std::size_t at = page.find("x.gif");
    EXPECT_EQ(enclosingTag(page, at), "<IMG SRC=x.gif BORDER=0>");
    // With no opening bracket before the position there is no enclosing tag, and the result is
    // empty.
    EXPECT_EQ(enclosingTag("x.gif>", 0), "");
    std::string text = page;
    EXPECT_TRUE(insertSizeAttribute(text, at, "WIDTH", ImageFacts{20.5, 11.5, 0}));
    // The position found in the original page is still valid here, because the first insertion
    // went in behind it, at the end of the tag.
    EXPECT_TRUE(insertSizeAttribute(text, at, "HEIGHT", ImageFacts{20.5, 11.5, 0}));
    EXPECT_EQ(text, "ab <IMG SRC=x.gif BORDER=0 WIDTH=20 HEIGHT=12> cd") << "halves round to even";
    std::string open = "<IMG SRC=x.gif";
    // The insertion goes in front of the closing bracket. This tag has none, so the call returns
    // false and leaves the text as it was.
    EXPECT_FALSE(insertAltAttribute(open, "a/xKS.jpg", 9, ImageFacts{1, 1, 2560}));
    EXPECT_EQ(open, "<IMG SRC=x.gif");
    std::string alt = "<IMG SRC=x.gif>";
    // ALT shows the last component of the link, without its directory, and 2560 bytes as 2k.
    EXPECT_TRUE(insertAltAttribute(alt, "a/xKS.jpg", 9, ImageFacts{1, 1, 2560}));
    EXPECT_EQ(alt, "<IMG SRC=x.gif ALT=\"xKS.jpg 2k\">");
}

TEST(TagEdits, EveryOccurrenceIsEditedInOneWalk) {
    struct Case {
        const char* text;
        OccurrenceEdit edit;
        bool addAlt;
        const char* expected;
        std::size_t occurrences;
        std::size_t edited;
    };
    // ALT is added for each occurrence, so one tag that names the image twice gets two of them. An
    // occurrence in a link is counted, but it is edited by Replace and not by Lowsrc, which gives
    // 2 and 1. In the unclosed tag the link is swapped and ALT is left out, which still counts as
    // edited. None counts without changing anything, and a.gifx is not the same value.
    const Case cases[] = {
        {"SRC=\"images/a.gif\">", OccurrenceEdit::Replace, false, "SRC=\"images/aKS.jpg\">", 1, 1},
        {"<IMG SRC=images/a.gif DYNSRC='images/a.gif'>", OccurrenceEdit::Replace, true,
         "<IMG SRC=images/aKS.jpg DYNSRC='images/aKS.jpg' ALT=\"aKS.jpg 2k\" ALT=\"aKS.jpg 2k\">", 2, 2},
        {"<A HREF=\"images/a.gif\">x</A><IMG SRC=images/a.gif>", OccurrenceEdit::Lowsrc, false,
         "<A HREF=\"images/a.gif\">x</A><IMG SRC=images/a.gif LOWSRC=\"images/aKS.jpg\">", 2, 1},
        {"<A HREF=\"images/a.gif\">x</A><IMG SRC=images/a.gif>", OccurrenceEdit::Replace, true,
         "<A HREF=\"images/aKS.jpg\">x</A><IMG SRC=images/aKS.jpg ALT=\"aKS.jpg 2k\">", 2, 2},
        {"<IMG SRC=images/a.gif", OccurrenceEdit::Replace, true, "<IMG SRC=images/aKS.jpg", 1, 1},
        {"<IMG SRC=\"images/a.gif\"><IMG SRC=images/a.gifx>", OccurrenceEdit::None, false,
         "<IMG SRC=\"images/a.gif\"><IMG SRC=images/a.gifx>", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const EditedPage page =
            editOccurrences(c.text, PassEdits{c.edit, "images/a.gif", "images/aKS.jpg", c.addAlt, {1, 1, 2560}});
        EXPECT_EQ(page.text, c.expected);
        EXPECT_EQ(page.occurrences, c.occurrences);
        EXPECT_EQ(page.edited, c.edited);
    }
}

// Three pictures on one page, edited one after the other as a pass does, with or without a hold.
class PageHoldTest : public TagRewriteTest {
protected:
    PageHoldTest() {
        write("site/index.htm", "<IMG SRC=a.gif><IMG SRC=b.gif ALT=b><IMG SRC=c.gif>");
        for (const char* name : {"a", "b", "c"})
            slots.push_back(addEntry(std::string("site/") + name + ".gif", std::string(name) + ".gif", "site/index.htm"));
        useSaveTree();
        resolveSaveDir(window);
        // Set once for all three pictures, since edit does not go through pass and leaves the
        // option alone.
        site().replaceOption = "replace";
    }
    RewriteOutcome edit(std::size_t picture, PageHold* hold) {
        makeCurrent(slots[picture]);
        // The number selects the letter: picture 1 becomes "bKS.jpg".
        const std::string name = std::string(1, static_cast<char>('a' + picture)) + "KS.jpg";
        return rewriteImageTagsWith(window, currentJob(), logoFacts, name, {at("site/SmallVersion/" + name), true}, hold);
    }
    bool converted(char name) const {
        // A picture counts as converted once its result names a replacement. For a held edit that
        // happens when the page is written, not when the edit is made.
        const PictureResult* result = window.pictureResults.find(at(std::string("site/") + name + ".gif"));
        return result && !result->replacement.empty();
    }
    std::vector<std::size_t> slots;
};

TEST_F(PageHoldTest, HeldEditsWriteThePageThatEditsWrittenOneByOneWrite) {
    for (std::size_t picture = 0; picture < 3; ++picture)
        ASSERT_EQ(edit(picture, nullptr), RewriteOutcome::Rewritten);
    const std::string oneByOne = output();
    // Puts the original text back, so that the held run starts from the same page as the run
    // before it.
    write("site/SmallVersion/index.htm", read("site/index.htm"));

    PageHold hold(window);
    EXPECT_EQ(edit(0, &hold), RewriteOutcome::Rewritten); // the page's first edit is written at once
    // Kept for comparison: while later edits are held, the file on disk must stay exactly as the
    // first edit left it.
    const std::string first = output();
    EXPECT_EQ(edit(1, &hold), RewriteOutcome::Held);
    EXPECT_EQ(edit(2, &hold), RewriteOutcome::Held);
    EXPECT_EQ(output(), first);
    EXPECT_FALSE(converted('b'));
    // The page stays held as long as the next item is a picture on the same page. Another kind of
    // item ends the hold even on that page, since its own edit would work on the file on disk.
    hold.writeUnlessNextIs(site().resourceTable[slots[0]].page, true); // a picture of the same page
    EXPECT_EQ(output(), first);
    hold.writeUnlessNextIs(site().resourceTable[slots[0]].page, false); // an applet of it
    EXPECT_EQ(output(), oneByOne);
    EXPECT_TRUE(converted('b') && converted('c'));
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(PageHoldTest, HeldPageIsWrittenBeforeAFileTakesItsPlaceAndWhenTheHoldEnds) {
    edit(0, nullptr);
    edit(1, nullptr);
    const std::string twoEdits = output();
    write("site/SmallVersion/index.htm", read("site/index.htm"));
    // Forgets the results of the unheld run; otherwise converted would answer for that run and not
    // for the hold.
    window.pictureResults.clear();
    {
        PageHold hold(window);
        edit(0, &hold);
        EXPECT_EQ(edit(1, &hold), RewriteOutcome::Held);
        // A path other than that of the held page leaves the edit held.
        hold.writeIfAt(at("site/SmallVersion/other.htm"));
        EXPECT_FALSE(converted('b'));
        // A file is about to be put at the path of the held page. The page must be written first,
        // or the held edits would later replace that file.
        hold.writeIfAt(at("site/SmallVersion/index.htm"));
        EXPECT_TRUE(converted('b'));
        EXPECT_EQ(output(), twoEdits);
        // After the page has been written the hold starts afresh, so the next edit goes to disk at
        // once like the very first.
        EXPECT_EQ(edit(2, &hold), RewriteOutcome::Rewritten); // the page's first edit since it was written
    }
    write("site/SmallVersion/index.htm", read("site/index.htm"));
    window.pictureResults.clear();
    {
        // Nothing asks for a write in this block. The end of the hold's lifetime has to write the
        // edit of b, or it would be lost.
        PageHold hold(window);
        edit(0, &hold);
        EXPECT_EQ(edit(1, &hold), RewriteOutcome::Held);
    }
    EXPECT_TRUE(converted('b'));
    EXPECT_EQ(output(), twoEdits);
}

TEST_F(PageHoldTest, HeldPageThatCannotBeWrittenSaysSoAndCountsNoneOfItsHeldPictures) {
    PageHold hold(window);
    // This edit reaches the disk at once; the two after it are held and are the ones at stake
    // below.
    edit(0, &hold);
    edit(1, &hold);
    edit(2, &hold);
    std::filesystem::remove(dir.hostPath("site/SmallVersion/index.htm"));
    dir.makeDir("site/SmallVersion/index.htm"); // the page can no longer be written
    hold.write();
    // b and c were held when the write failed, so neither gets a replacement. There is one message
    // and one failure for the page, not one for each picture.
    EXPECT_FALSE(converted('b') || converted('c'));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "Cannot alter " + dir.hostPath("site/SmallVersion/index.htm"));
    ASSERT_EQ(window.runFailures.size(), 1u);
    EXPECT_EQ(window.runFailures[0].reason, "the page could not be written");
    // The failed write emptied the hold. A second call must neither try again nor report the same
    // failure twice.
    hold.write(); // nothing is held any more
    EXPECT_EQ(desktop.messages.size(), 1u);
}

// A pass edits a page once for each picture on it. An edit that searches and copies the whole page
// each time takes its length times its pictures: hours on this page instead of a few seconds.
TEST_F(TagRewriteTest, APageOfManyPicturesIsEditedInTimeLinearInItsLength) {
    // With this many pictures, work that grows with page length times pictures would show plainly
    // in the running time. The test has no time limit of its own.
    constexpr std::size_t pictures = 20000;
    const auto name = [](std::size_t i) { return "p" + std::to_string(i); };
    std::string page, expected;
    for (std::size_t i = 0; i < pictures; ++i) {
        page += "<P><IMG SRC=\"" + name(i) + ".gif\" BORDER=0>\n";
        expected += "<P><IMG SRC=\"" + name(i) + "KS.jpg\" BORDER=0 HEIGHT=120 WIDTH=200 ALT=\"" + name(i) +
                    "KS.jpg 12k\">\n";
    }
    write("site/index.htm", page);
    std::vector<std::size_t> slots;
    for (std::size_t i = 0; i < pictures; ++i)
        slots.push_back(addEntry("site/" + name(i) + ".gif", name(i) + ".gif", "site/index.htm"));
    useSaveTree();
    resolveSaveDir(window);
    site().replaceOption = "replace";
    {
        // The inner block matters: the edits of 19999 pictures are still held when the loop ends,
        // and they reach the file when hold is destroyed, before output is read.
        PageHold hold(window);
        for (std::size_t i = 0; i < pictures; ++i) {
            makeCurrent(slots[i]);
            // The first edit of the page is written at once. Any other result for a later picture
            // would mean that the whole page had been written again for it.
            ASSERT_EQ(rewriteImageTagsWith(window, currentJob(), logoFacts, name(i) + "KS.jpg", {}, &hold),
                      i == 0 ? RewriteOutcome::Rewritten : RewriteOutcome::Held);
        }
    }
    // Held edits leave the same line ends as single writes would, one for each picture.
    for (std::size_t i = 0; i < pictures; ++i)
        expected += "\r\n";
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, each of them more
    // than a megabyte long.
    EXPECT_TRUE(output() == expected);
    EXPECT_TRUE(desktop.messages.empty());
}

TEST(WritePageText, ReplacesThePageWholeAndAddsALineEnd) {
    TempDir dir;
    ScriptedDesktop desktop;
    // The old text is longer than the new one, so a write that did not shorten the file would
    // leave its tail behind.
    const std::string page = dir.write("p.htm", "a much longer old text than the new one");
    EXPECT_TRUE(writePageText(desktop, "new", page));
    EXPECT_EQ(dir.read("p.htm"), "new\r\n");
    EXPECT_TRUE(desktop.messages.empty());

    dir.makeDir("d.htm"); // a directory where the page must go
    // The failure is reported in two ways: false for the caller and one message on the desktop,
    // which names the page by its host path.
    EXPECT_FALSE(writePageText(desktop, "new", dir.path("d.htm")));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].caption, "kestrim");
    EXPECT_EQ(desktop.messages[0].text, "Cannot alter " + dir.hostPath("d.htm"));
}

} // namespace
} // namespace kestrim::test

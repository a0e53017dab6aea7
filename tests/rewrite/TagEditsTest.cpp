/*
 * Checks how references are found in HTML text and how tags are edited in place. Finding comes
 * first: a reference counts when it is a whole attribute value, and its offset then tells which
 * tag it lies in. The insertions and the walk over a page build on that offset. An edit that needs
 * the end of a tag is left out when the tag has no closing bracket.
 */
#include "rewrite/TagEdits.h"

#include "core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrim {
namespace {

// The offset is that of the reference itself, past quotes and blanks: in the third case the quote
// is at 11, a blank at 12 and the name at 13. In the last case the first tag is 27 characters long
// and the value starts 9 further on, at 36.
TEST(TagEdits, AReferenceCountsOnlyAsAWholeAttributeValue) {
    struct Case {
        const char* text;
        std::size_t expected; // npos: not found
    };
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
    // With case folded, the tail S.jpg equals s.jpg, but it begins in the middle of the value and
    // so is no match.
    EXPECT_EQ(findAttributeValue("LOWSRC=\"sLS.jpg\"", "s.jpg"), npos);
    // The search starts at 5, just past the first match at 4, so it finds the second one at 14. A
    // caller can walk a page this way.
    EXPECT_EQ(findAttributeValue("SRC=a.gif SRC=a.gif", "a.gif", 5), 14u);
    EXPECT_EQ(findAttributeValue("SRC=a.gif", ""), npos);
    EXPECT_EQ(findAttributeValue("SRC=A.jpg SRC=a.jpg", "a.jpg", 0, ReferenceCase::Exact), 14u);
    EXPECT_EQ(findAttributeValue("SRC=A.jpg SRC=a.jpg", "a.jpg", 0, ReferenceCase::Folded), 4u);
    EXPECT_EQ(findAttributeValue("SRC=A.jpg", "a.jpg", 0, ReferenceCase::Exact), npos);
}

TEST(TagEdits, PictureTagsAreImgAndBody) {
    struct Case {
        const char* text;
        std::size_t expected; // the first occurrence of a.gif in a picture tag; npos: none
    };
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
        // The first match of any kind need not be in a picture tag. In the fourth case it is the
        // link's at 8 while the picture's is at 23, so inPictureTag must say no for it.
        const std::size_t first = findAttributeValue(c.text, "a.gif");
        EXPECT_EQ(inPictureTag(c.text, first), first == c.expected);
    }
}

TEST(TagEdits, EnclosingTagAndInsertions) {
    const std::string page = "ab <IMG SRC=x.gif BORDER=0> cd";
    const std::size_t at = page.find("x.gif");
    EXPECT_EQ(enclosingTag(page, at), "<IMG SRC=x.gif BORDER=0>");
    EXPECT_EQ(enclosingTag("x.gif>", 0), "");
    std::string text = page;
    // Both attributes go in before the closing bracket, behind the reference, so the offset stays
    // valid for the second call. 20.5 becomes 20 and 11.5 becomes 12.
    EXPECT_TRUE(insertSizeAttribute(text, at, "WIDTH", ImageFacts{20.5, 11.5, 0}));
    EXPECT_TRUE(insertSizeAttribute(text, at, "HEIGHT", ImageFacts{20.5, 11.5, 0}));
    EXPECT_EQ(text, "ab <IMG SRC=x.gif BORDER=0 WIDTH=20 HEIGHT=12> cd") << "halves round to even";
    std::string open = "<IMG SRC=x.gif";
    // Without a closing bracket there is no place for the attribute, so the call returns false and
    // leaves the text as it was.
    EXPECT_FALSE(insertAltAttribute(open, "a/xKS.jpg", 9, ImageFacts{1, 1, 2560}));
    EXPECT_EQ(open, "<IMG SRC=x.gif");
    std::string alt = "<IMG SRC=x.gif>";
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
    // Occurrences count each whole-value match, edited just those that were changed. LOWSRC skips
    // the link, giving 2 and 1, while Replace changes it too but adds no ALT there. Two matches in
    // one tag bring two ALT attributes. In the unclosed tag the reference is replaced without ALT
    // and still counts as edited.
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

} // namespace
} // namespace kestrim

/*
 * Checks which img tags get loading="lazy" and decoding="async" when a page is rewritten. The
 * table drives the two text functions directly: the references are edited first, and the edit's
 * text and values then go to the marking. The fixture tests run whole passes over a page on disk
 * and read the result from the save tree, where a Replace pass goes on from what a LowSrc pass
 * wrote.
 */
#include "rewrite/LazyImages.h"

#include "rewrite/Placement.h"
#include "rewrite/TagRewrite.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

struct LazyCase {
    const char* name;
    const char* page;
    const char* reference; // replaced by "new.jpg"
    const char* expected;
};

// Replaces every whole occurrence of the reference and marks the tags lazy, as a replacement pass does.
std::string replacedLazily(std::string_view page, std::string_view reference) {
    // The marking takes its text and its values from one and the same edit, so the two have to be
    // passed on together.
    const EditedPage edited = editOccurrences(page, {OccurrenceEdit::Replace, reference, "new.jpg", false, {}});
    return markLazyImages(edited.text, edited.values);
}

// A tag's place is counted over all img tags of the page, rewritten or not. With x.gif, y.gif and
// a.gif in three tags, a.gif is the sole tag rewritten but still the third, so it is marked. That
// is why the other rows put two img tags ahead of the one they test.
TEST(LazyImagesTest, ThirdImgTagOfAPageOnwardGetsTheAttributes) {
    const LazyCase cases[] = {
        {"first two tags stay eager", "<IMG SRC=a.gif><img src=a.gif><IMG SRC=a.gif>", "a.gif",
         "<IMG SRC=new.jpg><img src=new.jpg><IMG SRC=new.jpg loading=\"lazy\" decoding=\"async\">"},
        {"tags not rewritten count in the page's order", "<img src=x.gif><IMG\nSRC=y.gif><img src=\"a.gif\">", "a.gif",
         "<img src=x.gif><IMG\nSRC=y.gif><img src=\"new.jpg\" loading=\"lazy\" decoding=\"async\">"},
        {"a tag that holds loading keeps it", "<img src=x><img src=y><img src=a.gif LOADING=eager>", "a.gif",
         "<img src=x><img src=y><img src=new.jpg LOADING=eager>"},
        {"a bare loading attribute counts", "<img src=x><img src=y><img loading src=a.gif>", "a.gif",
         "<img src=x><img src=y><img loading src=new.jpg>"},
        {"loading inside a value does not", "<img src=x><img src=y><img alt=\"preloading\" src=a.gif>", "a.gif",
         "<img src=x><img src=y><img alt=\"preloading\" src=new.jpg loading=\"lazy\" decoding=\"async\">"},
        {"self-closing tag keeps its end", "<img src=x><img src=y><img src=\"a.gif\" /><img src=\"a.gif\"/>", "a.gif",
         "<img src=x><img src=y><img src=\"new.jpg\" loading=\"lazy\" decoding=\"async\" />"
         "<img src=\"new.jpg\" loading=\"lazy\" decoding=\"async\"/>"},
        {"not an IMG tag", "<img src=x><img src=y><BODY BACKGROUND=a.gif><image src=a.gif><imgx src=a.gif>", "a.gif",
         "<img src=x><img src=y><BODY BACKGROUND=new.jpg><image src=new.jpg><imgx src=new.jpg>"},
        {"two values in one tag mark it once", "<img src=x><img src=y><img src=a.gif lowsrc=a.gif>", "a.gif",
         "<img src=x><img src=y><img src=new.jpg lowsrc=new.jpg loading=\"lazy\" decoding=\"async\">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replacedLazily(c.page, c.reference), c.expected) << c.name;
}

class LazyRewriteTest : public ::testing::Test, public SiteFixture {
protected:
    // Needs slot to be set and the save tree to be chosen first. The size 200 by 120 comes back as
    // WIDTH=200 HEIGHT=120, and the 12345 bytes show up as "12k" in the ALT text.
    std::string pass(PassKind kind, const std::string& link, bool lazy) {
        ConversionJob lazyJob = job(slot, kind);
        lazyJob.choices.lazy = lazy;
        EXPECT_EQ(rewriteImageTags(run, lazyJob, {200, 120, 12345}, link), RewriteOutcome::Rewritten);
        return read("site/SmallVersion/index.htm");
    }
    std::size_t slot = 0;
};

TEST_F(LazyRewriteTest, BothPassesOfARunMarkATagOnce) {
    write("site/index.htm", "<img src=a.gif><img src=b.gif><img src=c.gif>");
    slot = addEntry("site/c.gif", "c.gif", "site/index.htm");
    useSaveTree();
    // This pass already leaves both attributes in the output page, so the Replace pass meets a tag
    // that holds loading and must not add a second pair. The two line ends after the tag come one
    // from each pass.
    pass(PassKind::LowSrc, "cLS.jpg", true);
    EXPECT_EQ(pass(PassKind::Replace, "cKS.jpg", true),
              "<img src=a.gif><img src=b.gif><img src=cKS.jpg LOWSRC=\"cLS.jpg\" HEIGHT=120 WIDTH=200 "
              "loading=\"lazy\" "
              "decoding=\"async\" ALT=\"cKS.jpg 12k\">\r\n\r\n");
}

TEST_F(LazyRewriteTest, OffLeavesThePageAsBefore) {
    write("site/index.htm", "<img src=a.gif><img src=b.gif><img src=c.gif>");
    slot = addEntry("site/c.gif", "c.gif", "site/index.htm");
    useSaveTree();
    // The tag is the third of the page and would qualify, so the missing attributes are due to the
    // switch alone.
    EXPECT_EQ(pass(PassKind::Replace, "cKS.jpg", false),
              "<img src=a.gif><img src=b.gif><img src=cKS.jpg HEIGHT=120 WIDTH=200 ALT=\"cKS.jpg 12k\">\r\n");
}

} // namespace
} // namespace kestrim::test

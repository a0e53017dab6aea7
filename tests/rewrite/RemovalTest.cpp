/*
 * Checks how images, image maps and applets are taken out of pages. The functions for a single
 * page get its text and an output path, and their result tells whether that path was written.
 * removeImagesFromSite goes through the pages of the site, writes the results where the chosen
 * mode puts them and copies the files that the remaining markup still refers to. The tests write
 * the pages first, then choose the mode, then run the removal.
 */
#include "rewrite/Removal.h"

#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

class RemovalTest : public ::testing::Test, public SiteFixture {};

// Holds image tags that match and some that do not: SRC has to follow IMG after a single blank.
// ALIGN in between keeps c.gif, and a second blank keeps d.gif, while a.gif, b.jpg and e.gif go.
const char* const fullPage = "<HTML><BODY>\n"
                             "<IMG SRC=a.gif ALT=x>\n"
                             "<p>text</p><img src=\"b.jpg\">\n"
                             "<IMG ALIGN=left SRC=c.gif>\n"
                             "<IMG  SRC=d.gif>\n"
                             "<MAP NAME=nav><AREA SHAPE=rect COORDS=0,0,50,20 HREF=home.htm>"
                             "<AREA HREF=news.htm SHAPE=rect COORDS=0,20,50,40></MAP>\n"
                             "<APPLET CODE=a.class>param</APPLET>mid<applet code=b.class></applet>\n"
                             "<IMG SRC=e.gif USEMAP=#nav>\n"
                             "</BODY></HTML>";

// A link keeps the text of its AREA from HREF on. In the first area SHAPE and COORDS stand ahead
// of HREF and are dropped; in the second they follow it and stay. Each link ends with its own line
// break, so the break after the map leaves an empty line.
const char* const fullPageRemoved = "<HTML><BODY>\n"
                                    "\n"
                                    "<p>text</p>\n"
                                    "<IMG ALIGN=left SRC=c.gif>\n"
                                    "<IMG  SRC=d.gif>\n"
                                    "<A HREF=home.htm>home.htm</A><BR>\n"
                                    "<A HREF=news.htm SHAPE=rect COORDS=0,20,50,40>news.htm</A><BR>\n"
                                    "\n"
                                    "mid\n"
                                    "\n"
                                    "</BODY></HTML>";

TEST_F(RemovalTest, ImagesTheMapAndAppletsLeaveTheSaveTreeCopy) {
    write("site/index.htm", fullPage);
    write("site/sub/plain.htm", "no images here");
    site.appendPage(at("site/sub/plain.htm"));
    site.appendPage("mailto:me@example.com");
    useSaveTree();
    removeImagesFromSite(run);
    EXPECT_EQ(read("site/SmallVersion/index.htm"), fullPageRemoved);
    // A page without images is written to the save tree as well, unchanged, so that the tree is
    // complete.
    EXPECT_EQ(read("site/SmallVersion/sub/plain.htm"), "no images here");
    EXPECT_EQ(read("site/index.htm"), fullPage);
}

TEST_F(RemovalTest, WhatTheRemovedPagesStillShowIsCopied) {
    write("site/index.htm", "<BODY BGCOLOR=#fff BACKGROUND=bg.gif><IMG SRC=a.gif><IMG ALIGN=left SRC=c.gif>"
                            "<LINK REL=stylesheet HREF=s.css>");
    for (const char* file : {"site/a.gif", "site/c.gif", "site/bg.gif", "site/s.css"})
        write(file, file);
    useSaveTree();
    removeImagesFromSite(run);
    // a.gif is the one file without a copy, because its tag is gone from the page. The background,
    // the stylesheet and the image whose tag stayed are still referred to and have to come along.
    EXPECT_EQ(files(), (std::set<std::string>{"site/a.gif", "site/c.gif", "site/bg.gif", "site/s.css", "site/index.htm",
                                              "site/SmallVersion/index.htm", "site/SmallVersion/c.gif",
                                              "site/SmallVersion/bg.gif", "site/SmallVersion/s.css"}));
}

TEST_F(RemovalTest, OverwriteEditsInPlaceAndASecondRunFindsNothingMore) {
    write("site/index.htm", fullPage);
    useOverwrite();
    removeImagesFromSite(run);
    EXPECT_EQ(read("site/index.htm"), fullPageRemoved);
    // Works on the result of the first run. The tags left there still do not match, so repeating
    // the removal must not change the page further.
    removeImagesFromSite(run);
    EXPECT_EQ(read("site/index.htm"), fullPageRemoved);
}

TEST_F(RemovalTest, MissingPagesAreNotCreatedEmpty) {
    // The page is listed but has no file. An unreadable page must not be taken for an empty one,
    // or both modes would create it.
    site.appendPage(at("site/gone.htm"));
    useOverwrite();
    removeImagesFromSite(run);
    useSaveTree();
    removeImagesFromSite(run);
    EXPECT_EQ(files(), std::set<std::string>{});
}

// Removal takes out what the scan found; commented-out markup is the user's and stays.
TEST_F(RemovalTest, CommentsThatHideMarkupStayAsTheyWere) {
    const std::string conditional = "<!--[if IE]><IMG SRC=ie.gif><APPLET CODE=x.class></APPLET><![endif]-->";
    const std::string draft = "<!-- <IMG SRC=draft.gif> -->";
    // The draft comment stands inside an IMG tag, between two areas, inside an applet and at the
    // end of the page. What surrounds it is removed and the comment stays in each place; the one
    // from the map comes out behind both links.
    write("site/index.htm", conditional + "<IMG SRC=a.gif " + draft + ">" + "<MAP NAME=m><AREA HREF=a.htm>" + draft +
                                "<AREA HREF=b.htm></MAP>" + "<APPLET CODE=a.class>" + draft + "</APPLET>" + draft);
    useSaveTree();
    removeImagesFromSite(run);
    EXPECT_EQ(read("site/SmallVersion/index.htm"), conditional + draft +
                                                       "<A HREF=a.htm>a.htm</A><BR>\n<A HREF=b.htm>b.htm</A><BR>\n" +
                                                       draft + draft + draft);
}

TEST_F(RemovalTest, OnlyTheFirstNamedMapBecomesLinks) {
    const std::string out = at("out.htm");
    // The first map has an ID but no NAME and is passed over, b is converted, and c stays because
    // one map is enough.
    EXPECT_TRUE(mapToLinkList(disk,
                              "<MAP ID=a><AREA HREF=x.htm></MAP>|<MAP NAME=b><AREA HREF=y.htm></MAP>|"
                              "<MAP NAME=c><AREA HREF=z.htm></MAP>",
                              out));
    EXPECT_EQ(read("out.htm"), "<MAP ID=a><AREA HREF=x.htm></MAP>|<A HREF=y.htm>y.htm</A><BR>\n|"
                               "<MAP NAME=c><AREA HREF=z.htm></MAP>");
    // Without a closing tag the end of the map is unknown, so nothing is converted and no file is
    // written.
    EXPECT_FALSE(mapToLinkList(disk, "<MAP NAME=b><AREA HREF=y.htm>", at("none.htm")));
    EXPECT_FALSE(exists("none.htm"));
}

TEST_F(RemovalTest, TagRemovalWritesOnlyWhenItFoundSomething) {
    // The search text ignores letter case but must match as it stands, so ALIGN between IMG and
    // SRC prevents a hit.
    EXPECT_FALSE(removeTagsContaining(disk, "<IMG ALIGN=left SRC=a.gif>", "img src", at("a.htm")));
    EXPECT_FALSE(exists("a.htm"));
    EXPECT_TRUE(removeTagsContaining(disk, "a<img src=1.gif>b<IMG SRC=2.gif>c", "img src", at("b.htm")));
    EXPECT_EQ(read("b.htm"), "abc");
    // True means here that the page was written, not that something was removed: the applet is
    // never closed, so the text goes out as it came in.
    EXPECT_TRUE(removeApplets(disk, "<APPLET CODE=a>open only", at("c.htm")));
    EXPECT_EQ(read("c.htm"), "<APPLET CODE=a>open only");
}

// An edit writes the page whole: what stood there before, longer or not, is gone.
TEST_F(RemovalTest, AnEditReplacesTheWholeFileOrFailsWithoutWriting) {
    const std::string path = write("p.htm", "a long original text that is longer than the edited one");
    EXPECT_TRUE(removeTagsContaining(disk, "a<img src=1.gif>b", "img src", path));
    EXPECT_EQ(read("p.htm"), "ab");
    // Nothing but the page may remain in the directory, so a helper file used for writing would
    // have to be gone by now.
    EXPECT_EQ(files(), std::set<std::string>{"p.htm"});
    // A directory under the output's name makes the write fail whatever rights the test runs with.
    dir.makeDir("d.htm");
    EXPECT_FALSE(removeApplets(disk, "x", at("d.htm")));
    EXPECT_EQ(files(), std::set<std::string>{"p.htm"});
}

// A page whose output cannot be written is a failure of the run, not a silent loss.
TEST_F(RemovalTest, AnOutputPageThatCannotBeWrittenIsRecorded) {
    write("site/index.htm", fullPage);
    dir.makeDir("site/SmallVersion/index.htm");
    useSaveTree();
    removeImagesFromSite(run);
    // Stops the test if the list is empty, since the next lines read its first element.
    ASSERT_EQ(record.failures.size(), 1u);
    EXPECT_EQ(record.failures[0].path, at("site/SmallVersion/index.htm"));
    EXPECT_EQ(record.failures[0].reason, "the page could not be written");
    EXPECT_EQ(read("site/index.htm"), fullPage);
}

} // namespace
} // namespace kestrim::test

/*
 * Checks which files scanApplets finds in a page's applets and in what order, and how splitText
 * cuts a list apart. appletRows scans HTML into a fresh site state and returns its rows, to be
 * compared with rows built by java(). scanAppletsOn takes the state from outside, so a test can
 * scan several pages into one table.
 */
#include "scan/Applets.h"

#include "platform/DiskFiles.h"
#include "tests/scan/ScanFixture.h"

namespace kestrim::scan {
namespace {

using test::Row;

constexpr const char* page = "C:\\site\\index.htm";
const platform::DiskFiles disk;

void scanAppletsOn(SiteState& site, std::string_view html, std::string_view onPage) {
    site.currentPage = onPage;
    scanApplets(PageTarget(site, disk, onPage), FoldedText(html));
}

std::vector<Row> appletRows(std::string_view html) {
    SiteState site;
    scanAppletsOn(site, html, page);
    return test::rowsOf(site);
}

Row java(const char* path, const char* reference) {
    return Row{path, reference, page, ResourceKind::Applet};
}

// CODE has no extension here and is recorded as Fader.class. The frames value holds two files, so
// the two parameters and the class give four rows.
const char* fader = "<APPLET CODE=Fader WIDTH=100 HEIGHT=40>\r\n"
                    "<PARAM NAME=frames VALUE=f1.gif,f2.gif>\r\n"
                    "<PARAM NAME=sound VALUE=click.au>\r\n"
                    "</APPLET>";

TEST(ScanApplets, AddsParameterFilesThenTheClass) {
    EXPECT_EQ(appletRows(fader),
              (std::vector<Row>{java("C:\\site\\f1.gif", "f1.gif"), java("C:\\site\\f2.gif", "f2.gif"),
                                java("C:\\site\\click.au", "click.au"),
                                java("C:\\site\\Fader.class", "Fader.class")}));
}

TEST(ScanApplets, ReadsEveryApplet) {
    // The codebase gets a row of its own ahead of the parameters, while the names are still
    // resolved in the page's directory: Clock.class becomes C:\site\Clock.class. The blank before
    // b.gif is dropped.
    const std::string two = std::string(fader) +
                            "<p>between</p><applet code=\"Clock.class\" codebase=\"classes/\">"
                            "<param name=face value=\"a.gif, b.gif,c.jpg\"></applet>";
    EXPECT_EQ(appletRows(two),
              (std::vector<Row>{java("C:\\site\\f1.gif", "f1.gif"), java("C:\\site\\f2.gif", "f2.gif"),
                                java("C:\\site\\click.au", "click.au"),
                                java("C:\\site\\Fader.class", "Fader.class"),
                                java("C:\\site\\classes\\", "classes/"), java("C:\\site\\a.gif", "a.gif"),
                                java("C:\\site\\b.gif", "b.gif"), java("C:\\site\\c.jpg", "c.jpg"),
                                java("C:\\site\\Clock.class", "Clock.class")}));
}

TEST(ScanApplets, KeepsOnlyFilesOfKnownKinds) {
    struct Case {
        const char* applet;
        std::vector<Row> rows;
    };
    // The applet's class comes last in every case. The values 12 and red are dropped, and so is
    // the mailto: value in spite of its .gif. In pkg.Main the part after the dot gives way to
    // .class.
    const std::vector<Case> cases = {
        {"<applet code=A.class><param name=m value=Main.class></applet>",
         {java("C:\\site\\Main.class", "Main.class"), java("C:\\site\\A.class", "A.class")}},
        {"<applet code=A.class><param name=n value=12><param name=c value=red></applet>",
         {java("C:\\site\\A.class", "A.class")}},
        {"<applet code=A.class><param name=m value=\"mailto:me@x.gif\"></applet>",
         {java("C:\\site\\A.class", "A.class")}},
        {"<applet code=pkg.Main><param name=n value=1></applet>", {java("C:\\site\\pkg.class", "pkg.class")}},
        // an empty value skips to the next line
        {"<applet code=A.class><param name=x value=\"\">\r\n<param name=y value=z.gif></applet>",
         {java("C:\\site\\z.gif", "z.gif"), java("C:\\site\\A.class", "A.class")}},
        // a closing tag before any applet gives nothing, the applet after it is read
        {"</APPLET> value <applet code=B.class><param name=p value=p.gif></applet>",
         {java("C:\\site\\p.gif", "p.gif"), java("C:\\site\\B.class", "B.class")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appletRows(c.applet), c.rows) << c.applet;
}

TEST(ScanApplets, PassesOverPagesWithoutTheWordValue) {
    // Without a VALUE not even Clock.class is recorded; the applets in the other tests each have
    // one.
    EXPECT_TRUE(appletRows("<applet code=Clock.class width=10></applet>").empty());
}

TEST(ScanApplets, RecordsTheSameAppletOncePerPage) {
    SiteState site;
    for (const char* onPage : {"C:\\site\\a.htm", "C:\\site\\b.htm"}) {
        // A second scan of a page adds nothing, but the same file on another page gets its own
        // row: 4 files on 2 pages make 8 rows, and rows[4] is the first of b.htm.
        scanAppletsOn(site, fader, onPage);
        scanAppletsOn(site, fader, onPage);
    }
    const std::vector<Row> rows = test::rowsOf(site);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].page, "C:\\site\\a.htm");
    EXPECT_EQ(rows[4].page, "C:\\site\\b.htm");
    EXPECT_EQ(rows[4].path, "C:\\site\\f1.gif");
}

TEST(SplitText, SplitsAtEverySeparator) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"a.gif, b.gif,c.jpg", {"a.gif", " b.gif", "c.jpg"}},
        {"a.gif,", {"a.gif", ""}},
        {",a.gif", {"", "a.gif"}},
        {"", {""}},
        {"a.gif", {"a.gif"}},
        {"a,,b", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that splitText empties the vector. A text gives one piece more
        // than it has separators: "a,,b" has two and gives three, and the empty text gives one
        // empty piece.
        std::vector<std::string> pieces{"left over"};
        EXPECT_EQ(splitText(c.text, ",", pieces), c.pieces.size()) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

} // namespace
} // namespace kestrim::scan

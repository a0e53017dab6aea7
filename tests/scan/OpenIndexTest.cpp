/*
 * Follows the opening of a site from the file dialog to the enabled buttons: the state is reset,
 * the index is scanned, linked pages are scanned too if asked for, the files are listed, and the
 * two start buttons depend on whether anything is over the mark. The desktop is scripted, so the
 * tests choose the file the dialog returns and read back its requests, the messages and the
 * hourglass. Several tests open two sites in a row, since what the first leaves behind must not
 * leak into the second.
 */
#include "scan/OpenIndex.h"

#include "core/Settings.h"
#include "scan/ListingEvents.h"
#include "tests/scan/ScanFixture.h"

namespace kestrim::scan {
namespace {

using test::Row;

class OpenIndexFile : public test::ScanFixture {
  protected:
    // One file over the starting mark, one under it, and a second page that uses the big one
    // again. The assertions count on these sizes and on the 19 bytes of more.htm.
    void writeSmallSite() {
        sizedFile("big.gif", 40 * 1024);
        sizedFile("small.gif", 1024);
        file("index.htm", R"(<img src="big.gif"><img src="small.gif"><a href="more.htm">more</a>)");
        file("more.htm", R"(<img src="big.gif">)");
    }
};

TEST_F(OpenIndexFile, AsksForTheIndexFileInTheStoredDirectory) {
    writeSetting("General", "HTMLDir", "/srv/www");
    window.lstImages.add("/old/line.gif", true);
    // Leftovers of an earlier site in both the window and the table show which of the two a cancel
    // clears.
    site.appendResource("C:\\old\\a.gif", "a.gif", kindImage);
    EXPECT_FALSE(scan::openIndexFile(window)); // the scripted dialog cancels
    ASSERT_EQ(desktop.openFileRequests.size(), 1u);
    const OpenFileRequest& request = desktop.openFileRequests[0];
    EXPECT_EQ(request.title, "Open Index HTML File");
    EXPECT_EQ(request.filterName, "HTML Files (*.htm)");
    EXPECT_EQ(request.filterPatterns, "*.htm; *.html");
    EXPECT_EQ(request.initialDirectory, "/srv/www");
    // a cancel leaves the state reset but the window as it was
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_EQ(window.lstImages.lines, std::vector<SharedText>{"/old/line.gif"});
    // The wait cursor belongs to the scan, which a cancelled dialog never reaches.
    EXPECT_EQ(desktop.hourglassCount, 0);
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(OpenIndexFile, ScansListsAndEnablesProcessing) {
    writeSmallSite();
    // With this choice just the index is scanned, so the image in more.htm makes no third row.
    site.whatToBust = "Selected Only";
    ASSERT_TRUE(open("index.htm"));
    const std::string index = sys("index.htm");
    EXPECT_EQ(site.indexFile, index);
    EXPECT_EQ(site.indexDir, dir.system() + "\\");
    EXPECT_EQ(test::rowsOf(site), (std::vector<Row>{{sys("big.gif"), "big.gif", index, "gif/jpg"},
                                                    {sys("small.gif"), "small.gif", index, "gif/jpg"}}));
    EXPECT_EQ(window.lstImages.lines, (std::vector<SharedText>{host("big.gif"), host("small.gif")}));
    EXPECT_EQ(window.lstImages.selected, (std::vector<bool>{true, false}));
    EXPECT_TRUE(site.siteLoaded);
    EXPECT_EQ(site.overCount, 1);
    // more.htm is in pageList without being scanned and counts in the size
    EXPECT_EQ(site.totalBytes, 41 * 1024 + 19);
    // 41 Kb is 41,984 bytes, and more.htm adds 19. The bytes of index.htm itself are not in the
    // sum.
    EXPECT_EQ(window.lblSize.caption, "42,003");
    EXPECT_TRUE(window.btnKestrim.enabled);
    EXPECT_TRUE(window.btnManual.enabled);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(desktop.hourglassCount, 1);
    // The hourglass was shown once and must be gone again when the opening returns.
    EXPECT_FALSE(desktop.waitCursor);
}

TEST_F(OpenIndexFile, CrawlsTheSiteWhenAskedForAll) {
    writeSmallSite();
    // The choice is matched without regard to case.
    site.whatToBust = "aLL";
    ASSERT_TRUE(open("index.htm"));
    // big.gif is used by both pages and gets a row for each, so it is listed and counted as over
    // twice.
    EXPECT_EQ(test::rowsOf(site).size(), 3u);
    EXPECT_EQ(window.lstImages.selected, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(site.overCount, 2);
}

TEST_F(OpenIndexFile, SaysSoWhenNothingIsOverTheMarkAndALowerMarkEnablesProcessing) {
    sizedFile("small.gif", 5 * 1024);
    file("index.htm", R"(<img src="small.gif">)");
    ASSERT_TRUE(open("index.htm"));
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text,
              "There are no images in the selected HTML file(s) that are over the mark size.");
    EXPECT_EQ(desktop.messages[0].caption, "No Images to Bust.");
    EXPECT_FALSE(window.btnKestrim.enabled);
    EXPECT_FALSE(window.btnManual.enabled);

    // At 6 the 5 Kb file is still under the mark, and at 4 it is over. The buttons follow each
    // listing, so the site need not be opened again.
    window.txtmarksize.text = "6";
    markSizeLostFocus(window);
    EXPECT_FALSE(window.btnKestrim.enabled);
    window.txtmarksize.text = "4";
    markSizeLostFocus(window);
    EXPECT_EQ(window.lstImages.selected, std::vector<bool>{true});
    EXPECT_TRUE(window.btnKestrim.enabled);
    EXPECT_TRUE(window.btnManual.enabled);
    // The box about nothing being over belongs to the opening; listing again at 6 did not repeat
    // it.
    EXPECT_EQ(desktop.messages.size(), 1u);
}

TEST_F(OpenIndexFile, RemembersTheDirectoryOnlyWhenAskedTo) {
    file("a/index.htm", "");
    file("b/index.htm", "");
    // With this option the opening leaves HTMLDir alone. With LAST, matched in any case, it stores
    // the directory of the opened file in the host's spelling.
    writeSetting("General", "OpenOption", "default");
    ASSERT_TRUE(open("a/index.htm"));
    EXPECT_EQ(readSetting("General", "HTMLDir"), "");
    writeSetting("General", "OpenOption", "LAST");
    ASSERT_TRUE(open("b/index.htm"));
    EXPECT_EQ(readSetting("General", "HTMLDir"), host("b"));
    // No file is scripted here, so the dialog cancels. The call is made to see which directory it
    // starts in.
    ASSERT_TRUE(scan::openIndexFile(window) == false);
    EXPECT_EQ(desktop.openFileRequests.back().initialDirectory, host("b"));
}

// A refused site is not open: the buttons an earlier site enabled must not start a run on it.
TEST_F(OpenIndexFile, ARefusedSiteLeavesTheStartButtonsDisabled) {
    writeSmallSite();
    // The first opening enables both buttons, which gives the refused one something to undo.
    ASSERT_TRUE(open("index.htm"));
    ASSERT_TRUE(window.btnKestrim.enabled);
    // The file: address stands in plain text outside any tag, and that alone gets the site
    // refused.
    file("bad/index.htm", R"(<img src="../big.gif"><p>see file:///usr/share/x.htm</p>)");
    // A refusal still returns true, so the result says that a file was chosen, not that the site
    // can be used.
    ASSERT_TRUE(open("bad/index.htm"));
    EXPECT_EQ(desktop.captions(), (std::vector<std::string>{"Kestrim Cannot Process File", "No Images to Bust."}));
    EXPECT_FALSE(window.btnKestrim.enabled);
    EXPECT_FALSE(window.btnManual.enabled);
    EXPECT_TRUE(window.lstImages.lines.empty());
}

TEST_F(OpenIndexFile, ScansNormallyAfterARefusedSite) {
    file("bad/index.htm", R"(<img src="file:///C|/x.gif"><a href="page.htm">)");
    file("bad/page.htm", R"(<img src="p.gif">)");
    site.whatToBust = "All";
    ASSERT_TRUE(open("bad/index.htm"));
    EXPECT_EQ(desktop.captions(),
              (std::vector<std::string>{"Kestrim Cannot Process File", "No Images to Bust."}));
    // Although all pages are asked for, neither x.gif nor the p.gif of the linked page leaves a
    // row behind.
    EXPECT_TRUE(test::rowsOf(site).empty());
    EXPECT_EQ(window.lblSize.caption, "0,000");

    sizedFile("good/a.gif", 50 * 1024);
    file("good/index.htm", R"(<img src="a.gif">)");
    // The refusal must not outlast its site: the next opening scans as usual and adds no box to
    // the two already there.
    ASSERT_TRUE(open("good/index.htm"));
    EXPECT_EQ(test::rowsOf(site).size(), 1u);
    EXPECT_EQ(desktop.messages.size(), 2u);
}

} // namespace
} // namespace kestrim::scan

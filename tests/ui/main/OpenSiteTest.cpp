/*
 * Drives the toolbar's Open with a scripted dialog and compares the model and the recorded desktop
 * calls with what the user should see. A test writes its pages and settings, calls load(), then
 * opens a file, which resets the resource table, scans the page and fills the list of pictures.
 * Pictures over the mark size are selected, and the two start buttons are enabled when there is
 * one. The order matters for the crawl scope, which is set before load(), while the directory
 * option is read at each opening.
 */
#include "tests/ui/MainWindowFixture.h"

#include <string>
#include <vector>

// The toolbar's Open as the user meets it: the dialog, the settings it reads and writes, and what
// the Standard tab shows after an opening or a refusal.
namespace kestrim::test {
namespace {

class OpenSite : public MainWindowFixture {
  protected:
    // Gives one picture over the default mark (40 KB) and one under it (1 KB). The second page
    // shows the big picture again, so it adds a row only when the site is crawled. It does not
    // call load(), which leaves a test free to write settings first.
    void writeSmallSite() {
        dir.write("big.gif", std::string(40 * 1024, 'x'));
        dir.write("small.gif", std::string(1024, 'x'));
        dir.write("index.htm", R"(<img src="big.gif"><img src="small.gif"><a href="more.htm">more</a>)");
        dir.write("more.htm", R"(<img src="big.gif">)");
    }
    // Answers the next open dialog with the file and clicks Open.
    void open(std::string_view relative) {
        // The answer must be queued before the click, because the dialog takes it while the click
        // is handled; with none queued the dialog counts as cancelled.
        desktop.openFileAnswers.push_back(dir.hostPath(relative));
        model.toolbarClick(1);
    }
    std::size_t rowCount() const { return model.site.resourceTable.entryCount(); }
};

TEST_F(OpenSite, AsksForTheIndexFileInTheStoredDirectory) {
    platform::writeSetting("General", "HTMLDir", "/srv/www");
    load();
    // Leftovers of an earlier site, put in by hand: the table row is dropped even when the dialog
    // is cancelled, while the list and the size label change only once a file is chosen.
    model.standard.lstImages.add("/old/line.gif", true);
    model.standard.lblSize.caption = "1,234";
    model.site.appendResource("C:\\old\\a.gif", "a.gif", ResourceKind::Image);
    model.toolbarClick(1); // the scripted dialog cancels
    ASSERT_EQ(desktop.openFileRequests.size(), 1u);
    const OpenFileRequest& request = desktop.openFileRequests[0];
    EXPECT_EQ(request.title, "Open Index HTML File");
    EXPECT_EQ(request.filterName, "HTML Files (*.htm)");
    EXPECT_EQ(request.filterPatterns, "*.htm; *.html");
    EXPECT_EQ(request.initialDirectory, "/srv/www");
    // a cancel leaves the state reset but the window as it was
    EXPECT_EQ(rowCount(), 0u);
    EXPECT_EQ(model.standard.lstImages.lines, std::vector<SharedText>{"/old/line.gif"});
    EXPECT_EQ(model.standard.lblSize.caption, "1,234");
    EXPECT_EQ(desktop.hourglassCount, 0);
    EXPECT_TRUE(desktop.messages.empty());
}

// The size is 40,960 + 1,024 bytes for the pictures and 19 for more.htm, 42,003 in all; the 67
// bytes of the index page itself are not in it.
TEST_F(OpenSite, ListsTheIndexPageAndEnablesProcessing) {
    writeSmallSite();
    load();
    open("index.htm");
    EXPECT_EQ(model.site.indexFile, dir.path("index.htm"));
    EXPECT_TRUE(model.site.siteLoaded);
    const ListBox& list = model.standard.lstImages;
    EXPECT_EQ(list.lines, (std::vector<SharedText>{dir.hostPath("big.gif"), dir.hostPath("small.gif")}));
    EXPECT_EQ(list.selected, (std::vector<bool>{true, false}));
    // The numbers tied to the lines start at 1, not 0, and follow the order of the pictures on the
    // page.
    EXPECT_EQ(list.itemData, (std::vector<std::size_t>{1, 2}));
    // more.htm is in pageList without being scanned and counts in the size
    EXPECT_EQ(model.standard.lblSize.caption, "42,003");
    EXPECT_EQ(model.standard.lbldowntime.caption, "14.2 sec.");
    EXPECT_TRUE(model.standard.btnKestrim.enabled);
    EXPECT_TRUE(model.standard.btnManual.enabled);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(desktop.hourglassCount, 1);
    EXPECT_FALSE(desktop.waitCursor);
}

// The crawl scope is the window's, read from the settings in any letter case; an opening keeps it.
TEST_F(OpenSite, CrawlsTheSiteWhenTheSettingsSayAll) {
    writeSmallSite();
    platform::writeSetting("General", "WhatToBust", "aLL");
    load();
    // The third row is big.gif once more, found on more.htm: a picture is listed again for another
    // page that shows it. Rows kept from the first opening would make six the second time.
    for (int opening = 0; opening < 2; ++opening) {
        open("index.htm");
        EXPECT_EQ(rowCount(), 3u) << opening;
        EXPECT_EQ(model.standard.lstImages.selected, (std::vector<bool>{true, false, true})) << opening;
    }
}

TEST_F(OpenSite, SaysSoWhenNothingIsOverTheMarkAndALowerMarkEnablesProcessing) {
    dir.write("small.gif", std::string(5 * 1024, 'x'));
    dir.write("index.htm", R"(<img src="small.gif">)");
    load();
    open("index.htm");
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text,
              "There are no images in the selected HTML file(s) that are over the mark size.");
    EXPECT_EQ(desktop.messages[0].caption, "No Images to Bust.");
    EXPECT_FALSE(model.standard.btnKestrim.enabled);
    EXPECT_FALSE(model.standard.btnManual.enabled);

    // The 5 KB picture stays under a mark of 6 and is over a mark of 4. The selection and the
    // buttons are checked after the field loses focus, and neither change brings up another box.
    model.standard.markSizeChange("6");
    model.standard.markSizeLostFocus();
    EXPECT_FALSE(model.standard.btnKestrim.enabled);
    model.standard.markSizeChange("4");
    model.standard.markSizeLostFocus();
    EXPECT_EQ(model.standard.lstImages.selected, std::vector<bool>{true});
    EXPECT_TRUE(model.standard.btnKestrim.enabled);
    EXPECT_TRUE(model.standard.btnManual.enabled);
    EXPECT_EQ(desktop.messages.size(), 1u);
}

TEST_F(OpenSite, RemembersTheDirectoryOnlyWhenAskedTo) {
    // Empty pages are enough here, since the directory is stored even if the page lists no
    // picture.
    dir.write("a/index.htm", "");
    dir.write("b/index.htm", "");
    load();
    // Written after load() and still obeyed, so the option is looked up at the opening; its letter
    // case does not matter, as LAST below shows.
    platform::writeSetting("General", "OpenOption", "default");
    open("a/index.htm");
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "");
    platform::writeSetting("General", "OpenOption", "LAST");
    open("b/index.htm");
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), dir.hostPath("b"));
    model.toolbarClick(1); // cancelled
    EXPECT_EQ(desktop.openFileRequests.back().initialDirectory, dir.hostPath("b"));
}

// A refused site is not open: the buttons an earlier site enabled must not start a run on it.
TEST_F(OpenSite, ARefusedSiteLeavesTheStartButtonsDisabled) {
    writeSmallSite();
    load();
    open("index.htm");
    ASSERT_TRUE(model.standard.btnKestrim.enabled);
    dir.write("bad/index.htm", R"(<img src="../big.gif"><p>see file:///usr/share/x.htm</p>)");
    open("bad/index.htm");
    EXPECT_EQ(desktop.captions(),
              (std::vector<std::string>{"Kestrim Cannot Process File", "No Images to Bust."}));
    EXPECT_FALSE(model.standard.btnKestrim.enabled);
    EXPECT_FALSE(model.standard.btnManual.enabled);
    EXPECT_TRUE(model.standard.lstImages.lines.empty());
}

TEST_F(OpenSite, ScansNormallyAfterARefusedSite) {
    // The refusal also stops the crawl: page.htm is linked and its p.gif does not exist, yet no
    // box about a missing picture appears.
    dir.write("bad/index.htm", R"(<img src="file:///C|/x.gif"><a href="page.htm">)");
    dir.write("bad/page.htm", R"(<img src="p.gif">)");
    platform::writeSetting("General", "WhatToBust", "All");
    load();
    open("bad/index.htm");
    EXPECT_EQ(desktop.captions(),
              (std::vector<std::string>{"Kestrim Cannot Process File", "No Images to Bust."}));
    EXPECT_EQ(rowCount(), 0u);
    EXPECT_EQ(model.standard.lblSize.caption, "0,000");

    dir.write("good/a.gif", std::string(50 * 1024, 'x'));
    dir.write("good/index.htm", R"(<img src="a.gif">)");
    open("good/index.htm");
    EXPECT_EQ(rowCount(), 1u);
    EXPECT_EQ(model.standard.lstImages.lines, std::vector<SharedText>{dir.hostPath("good/a.gif")});
    EXPECT_TRUE(model.standard.btnKestrim.enabled);
    // Still the two boxes of the refused opening; the good one adds none.
    EXPECT_EQ(desktop.messages.size(), 2u);
}

// An opening is no run: its boxes are not gathered, each missing picture has its own.
TEST_F(OpenSite, EachMissingPictureGetsABoxOfItsOwn) {
    // The second a.gif on the same page gets no box, so the four tags give three boxes and the one
    // at index 2 is about c.gif. The last caption follows because no picture is left to select.
    dir.write("index.htm", R"(<img src="a.gif"><img src="b.gif"><img src="a.gif"><img src="c.gif">)");
    load();
    open("index.htm");
    ASSERT_EQ(desktop.captions(), (std::vector<std::string>{"Image Does not exist", "Image Does not exist",
                                                            "Image Does not exist", "No Images to Bust."}));
    EXPECT_EQ(desktop.messages[2].text, "The image " + dir.hostPath("c.gif") + " does not exist!");
}

} // namespace
} // namespace kestrim::test

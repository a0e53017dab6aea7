/*
 * Calls the tab's handlers as the window would and checks the list, the resource table, the
 * estimate labels and the message boxes they leave behind. Rows go straight into the site's table
 * with real files of chosen sizes behind them, so that each size falls on a known side of the
 * mark. Filling the table lists nothing: a test calls the listing itself, or a handler that leads
 * to it. The scripted desktop collects the boxes, and tests clear them before counting new ones.
 */
#include "tests/ui/MainWindowFixture.h"

#include "scan/Listing.h"
#include "tests/support/GermanNumbers.h"
#include "ui/messages/RunMessages.h"

#include <string>
#include <vector>

// The Standard tab's list, mark size box, speed list and estimate, over a site whose rows the
// test sets down itself.
namespace kestrim::test {
namespace {

class StandardTabTest : public MainWindowFixture {
  protected:
    StandardTabTest() { load(); }
    // A loaded site whose index page uses the given files; nothing is scanned.
    void loadRows(const std::vector<std::string>& paths) {
        model.site.currentPage = "C:\\site\\index.htm";
        for (const std::string& path : paths)
            model.site.appendResource(path, "ref", ResourceKind::Image);
        // Without this flag the listing does nothing, whatever rows the table holds.
        model.site.siteLoaded = true;
    }
    // Gives back the path of a file of exactly this many bytes; the listing takes its sizes from
    // the disk.
    std::string sizedFile(std::string_view relative, std::size_t bytes) {
        return dir.write(relative, std::string(bytes, 'x'));
    }
    StandardTab& tab = model.standard;
};

TEST_F(StandardTabTest, ListsEachRowWithItsSlotAndABoxForEachMissingFileAtEveryListing) {
    const std::string big = sizedFile("big.gif", 40 * 1024);
    loadRows({big, dir.path("gone.gif"), sizedFile("small.gif", 2 * 1024)});
    EXPECT_EQ(tab.listResources(), 1);
    EXPECT_EQ(tab.lstImages.lines,
              (std::vector<SharedText>{dir.hostPath("big.gif"), dir.hostPath("small.gif")}));
    EXPECT_EQ(tab.lstImages.selected, (std::vector<bool>{true, false}));
    // Slots of the resource table, which count from 1. The missing file keeps slot 2 though it has
    // no line, so line numbers cannot be used to find a row.
    EXPECT_EQ(tab.lstImages.itemData, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(tab.lineBytes, (std::vector<std::uint64_t>{40 * 1024, 2 * 1024}));
    EXPECT_TRUE(tab.btnKestrim.enabled);
    EXPECT_TRUE(tab.btnManual.enabled);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "The image " + dir.hostPath("gone.gif") + " does not exist!");
    EXPECT_EQ(desktop.messages[0].caption, "Image Does not exist");

    // A second listing replaces the lines instead of adding to them, but reports the missing file
    // again.
    EXPECT_EQ(tab.listResources(), 1);
    EXPECT_EQ(tab.lstImages.lines.size(), 2u);
    EXPECT_EQ(desktop.messages.size(), 2u);
}

// The size column rounds as the mark compares: a line shown at the mark is not over it.
TEST(StandardTabSizes, ShowWholeKilobytesAsTheMarkRoundsAndSmallFilesInBytes) {
    // Halves go to the even number: 31232 bytes are 30.5 Kb and show as 30, 32256 are 31.5 and
    // show as 32. 31334 is just over the half, so it becomes 31. Below 1024 the bytes are shown as
    // they are.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 bytes"},      {1, "1 byte"},        {1023, "1023 bytes"},        {1024, "1 Kb"},
        {31232, "30 Kb"},    {31334, "31 Kb"},     {32256, "32 Kb"},            {1536, "2 Kb"},
        {1048576, "1,024 Kb"}, {5000000000, "4,882,812 Kb"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(StandardTab::sizeText(bytes), text) << bytes;
}

TEST_F(StandardTabTest, ListsNothingBeforeASiteIsLoaded) {
    sizedFile("a.gif", 10);
    model.site.appendResource(dir.path("a.gif"), "a.gif", ResourceKind::Image);
    // A line put there beforehand shows that the listing leaves the list alone and does not even
    // empty it.
    tab.lstImages.add("/keep.gif");
    EXPECT_EQ(tab.listResources(), 0);
    EXPECT_EQ(tab.lstImages.lines, std::vector<SharedText>{"/keep.gif"});
    EXPECT_FALSE(tab.btnKestrim.enabled);
    EXPECT_TRUE(desktop.messages.empty());
}

// Leaving the box, as Enter does, relists with the new mark.
TEST_F(StandardTabTest, RaisingTheMarkDeselectsInListAndTable) {
    loadRows({sizedFile("a.gif", 40 * 1024), sizedFile("b.gif", 60 * 1024)});
    tab.listResources();
    EXPECT_EQ(tab.lstImages.selected, (std::vector<bool>{true, true}));
    // The box needs the focus first, so that moving it to the speed list counts as leaving the
    // box.
    model.setFocus("txtmarksize");
    tab.markSizeChange("50");
    model.setFocus("cmbSpeed");
    EXPECT_EQ(tab.lstImages.selected, (std::vector<bool>{false, true}));
    EXPECT_FALSE(model.site.resourceTable[1].selected);
    EXPECT_TRUE(model.site.resourceTable[2].selected);
    // Both files still count, selected or not: 40960 + 61440 = 102400 bytes. The times in these
    // tests fit 100 Kb times ten over the speed: 1000 / 28.8 is 34.7 and 1000 / 128 is 7.8.
    EXPECT_EQ(tab.lbldowntime.caption, "34.7 sec.");
    EXPECT_EQ(tab.lblSize.caption, "102,400");
}

TEST_F(StandardTabTest, AMarkSizeThatIsNoNumberOverZeroIsRefused) {
    loadRows({sizedFile("a.gif", 40 * 1024)});
    // A number followed by other text is refused as a whole, not read up to the text. 40000 is
    // over zero but refused too, so the mark also has an upper limit.
    for (const char* mark : {"0", "-5", "abc", "", "30kb", "62.5.1", "40000"}) {
        desktop.messages.clear();
        tab.markSizeChange(mark);
        tab.markSizeLostFocus();
        ASSERT_EQ(desktop.messages.size(), 1u) << mark;
        EXPECT_EQ(desktop.messages[0].text, markSizeRefusal(mark)) << mark;
        EXPECT_EQ(desktop.messages[0].caption, "Kestrim");
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Information);
        // Nothing has been listed yet, so an empty list shows that the refused mark stopped the
        // listing.
        EXPECT_TRUE(tab.lstImages.lines.empty());
    }
    tab.markSizeChange("100");
    // The box for the last refused mark is still there and would spoil the check below.
    desktop.messages.clear();
    // A key other than Enter lists nothing. Enter does, and the 40 Kb file stays unselected under
    // a mark of 100.
    tab.markSizeKeyPress(65);
    EXPECT_TRUE(tab.lstImages.lines.empty());
    tab.markSizeKeyPress(StandardTab::enterKey);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(tab.lstImages.selected, std::vector<bool>{false});
}

// A user whose locale writes a decimal comma types the numbers that way.
TEST_F(StandardTabTest, ACommaIsReadAsTheDecimalPoint) {
    const GermanNumbers german;
    // Only the 64 Kb file is over 62.5. Were the comma skipped and the mark read as 625, nothing
    // would be selected.
    loadRows({sizedFile("icon.gif", 71), sizedFile("big.gif", 64 * 1024), sizedFile("edge.gif", 62 * 1024)});
    tab.markSizeChange("62,5");
    tab.cmbSpeed.text = "28,8";
    tab.markSizeLostFocus();
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(tab.lstImages.selected, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(tab.lbldowntime.caption, scan::downloadTimeText(model.site.totalBytes, "28.8"));
    // Guards the line above, which would also hold if both times came out as zero.
    EXPECT_NE(tab.lbldowntime.caption, "0.0 sec.");
}

TEST_F(StandardTabTest, SpeedChangesOnlyTheEstimateOfALoadedSite) {
    // A text that no estimate gives, so any recalculation would show.
    tab.lbldowntime.caption = "before";
    tab.speedClick("14.4");
    tab.speedKeyPress(StandardTab::enterKey);
    EXPECT_EQ(tab.lbldowntime.caption, "before");
    tab.markSizeLostFocus(); // no site: the estimate of nothing
    EXPECT_EQ(tab.lbldowntime.caption, "0.0 sec.");
    EXPECT_EQ(tab.lblSize.caption, "0,000");

    loadRows({sizedFile("a.gif", 102400)});
    tab.listResources();
    // Setting the text runs no handler, and the listing above did not renew the time either: 0.0
    // stays until Enter is pressed, key 9 notwithstanding.
    tab.cmbSpeed.text = "128";
    tab.speedKeyPress(9);
    EXPECT_EQ(tab.lbldowntime.caption, "0.0 sec.");
    tab.speedKeyPress(StandardTab::enterKey);
    EXPECT_EQ(tab.lbldowntime.caption, "7.8 sec.");
    tab.speedClick("28.8");
    EXPECT_EQ(tab.lbldowntime.caption, "34.7 sec.");
    EXPECT_TRUE(desktop.messages.empty());
}

// No time is worked out from a speed that is no number: while it is typed the time stays empty,
// and Enter says why.
TEST_F(StandardTabTest, ASpeedThatIsNoNumberOverZeroShowsNoTime) {
    loadRows({sizedFile("a.gif", 102400)});
    tab.listResources();
    for (const char* speed : {"abc", "0", "-28.8", "28.8kbit", ""}) {
        SCOPED_TRACE(speed);
        desktop.messages.clear();
        // A good speed first in every round, so that the empty time below comes from this speed
        // and not from the round before.
        tab.speedChange("28.8");
        ASSERT_EQ(tab.lbldowntime.caption, "34.7 sec.");
        tab.speedChange(speed);
        EXPECT_EQ(tab.lbldowntime.caption, "");
        EXPECT_TRUE(desktop.messages.empty());
        tab.speedKeyPress(StandardTab::enterKey);
        EXPECT_EQ(tab.lbldowntime.caption, "");
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, speedRefusal(speed));
        EXPECT_EQ(desktop.messages[0].caption, "Kestrim");
    }
    // The size does not depend on the speed, so a refused one leaves it standing.
    EXPECT_EQ(tab.lblSize.caption, "102,400");
}

} // namespace
} // namespace kestrim::test

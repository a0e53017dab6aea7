/*
 * Covers what happens between a finished scan and the window: each row's file is measured,
 * compared with the mark size and listed, and the total becomes a size and a download time. Most
 * tests fill the resource table by hand, call listResources or an event handler, and then read the
 * list, the captions and the recorded messages. The table must be filled and siteLoaded set before
 * a listing, which otherwise does nothing. The number readers and formatters that the handlers
 * rely on are tested on their own near the end.
 */
#include "scan/Listing.h"

#include "scan/Figures.h"
#include "scan/ListingEvents.h"
#include "tests/scan/ScanFixture.h"
#include "tests/support/GermanNumbers.h"

#include <algorithm>
#include <filesystem>

namespace kestrim::scan {
namespace {

class ListResources : public test::ScanFixture {
  protected:
    // A loaded site whose index page uses the given files; nothing is scanned.
    void loadRows(const std::vector<std::string>& paths, const std::string& page = "C:\\site\\index.htm") {
        // Rows take their page from currentPage at the moment they are appended, so it is set
        // first.
        site.currentPage = page;
        for (const std::string& path : paths)
            site.appendResource(path, "ref", kindImage);
        // Without this flag listResources returns with the list and the totals untouched.
        site.siteLoaded = true;
    }
    // Makes the file empty and then sets its length, so that sizes of several gigabytes cost no
    // real writing. It returns the path as the site spells it, while the resize needs the host's
    // spelling.
    std::string sparseFile(std::string_view relative, std::uintmax_t bytes) {
        const std::string path = file(relative, "");
        std::filesystem::resize_file(host(relative), bytes);
        return path;
    }
};

TEST_F(ListResources, ComparesRoundedKilobytesWithTheMark) {
    struct Case {
        std::uintmax_t bytes;
        const char* mark;
        bool over;
    };
    // Size and mark are both rounded to whole Kb, and equal is not over. Whatever cannot be
    // compared counts as over: a mark such as 30kb, a size of 32768 Kb, or a mark of 40000, which
    // exceeds 16 bits even though the file has just 1 Kb.
    const Case cases[] = {
        {30 * 1024, "30", false},
        {31334, "30", true}, // 30.6 Kb rounds to 31
        {31232, "30", false},
        {32256, "31", true}, // 30.5 to 30 and 31.5 to 32: halves to even
        {31 * 1024, "30", true},
        {10 * 1024, "30kb", true}, // a mark that is no number
        {0, " 30 ", false},
        {31 * 1024, "30.5", true}, // the mark rounds too: 30.5 to 30
        {32767ull * 1024, "32767", false},
        {32768ull * 1024, "32767", true}, // too many Kb for a 16-bit number counts as over
        {1024, "40000", true},
    };
    for (const Case& c : cases) {
        const std::string path = sparseFile("f.bin", c.bytes);
        EXPECT_EQ(isOverMarkSize(path, c.mark), c.over) << c.bytes << " bytes, mark " << c.mark;
    }
    // A file that cannot be measured also counts as over the mark.
    EXPECT_TRUE(isOverMarkSize(sys("missing.gif"), "30"));
}

TEST_F(ListResources, ListsExistingRowsAndReportsMissingOnesAtEveryListing) {
    const std::string big = sizedFile("big.gif", 40 * 1024);
    const std::string small = sizedFile("small.gif", 2 * 1024);
    loadRows({big, sys("gone.gif"), small});
    site.currentPage = "C:\\site\\other.htm";
    // Appending does not fold duplicates: these two equal rows are both kept, listed and counted,
    // so the total is 40 + 2 + 40 + 40 = 122 Kb.
    site.appendResource(big, "big.gif", kindImage);
    site.appendResource(big, "big.gif", kindImage);
    listResources(window);
    EXPECT_EQ(window.lstImages.lines, (std::vector<SharedText>{host("big.gif"), host("small.gif"),
                                                                host("big.gif"), host("big.gif")}));
    // The missing file has no line, so positions in the list do not match positions in the table
    // after it.
    EXPECT_EQ(window.lstImages.selected, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(site.overCount, 3);
    EXPECT_EQ(site.totalBytes, 122 * 1024);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "The image " + host("gone.gif") + " does not exist!");
    EXPECT_EQ(desktop.messages[0].caption, "Image Does not exist");

    // The missing file is reported afresh at each listing, and overCount goes from 3 to 6 since
    // nothing sets it back here.
    listResources(window);
    EXPECT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(site.overCount, 6); // the listing adds, the opening resets
}

// Rows of one file share what the listing learns of it, but each row shows the path as its own row
// spells it, and a row whose path number belongs to another file is listed by its own path.
TEST_F(ListResources, RowsListTheirOwnSpellingOfASharedFile) {
    const std::string big = sizedFile("big.gif", 40 * 1024);
    std::string bigSlashed = big;
    std::replace(bigSlashed.begin(), bigSlashed.end(), '\\', '/');
    // The new spelling names the same file with forward slashes and a small drive letter.
    bigSlashed[0] = 'c';
    loadRows({"D:\\x.gif", big, "d:/x.gif", bigSlashed, "D:\\x.gif"});
    // The table counts from 1, so this copies the row of big.gif. Changing just the path leaves
    // the copy with the path number of big.gif, and the listing must notice that the two no longer
    // belong together.
    ResourceEntry moved = site.resourceTable[2];
    moved.path = sizedFile("small.gif", 1024);
    site.resourceTable.append(moved);
    listResources(window);
    EXPECT_EQ(window.lstImages.lines, (std::vector<SharedText>{host("big.gif"), host("big.gif"), host("small.gif")}));
    // Each row adds its file's size, even when the file is shared: 40 + 40 + 1 Kb.
    EXPECT_EQ(site.totalBytes, 81 * 1024);
    ASSERT_EQ(desktop.messages.size(), 3u);
    // Three boxes for one missing file: each row reports it in its own spelling, even the last,
    // which repeats the first exactly.
    EXPECT_EQ(desktop.messages[0].text, "The image D:\\x.gif does not exist!");
    EXPECT_EQ(desktop.messages[1].text, "The image d:/x.gif does not exist!");
    EXPECT_EQ(desktop.messages[2].text, "The image D:\\x.gif does not exist!");
    EXPECT_EQ(existingFilesBytes(site), 81 * 1024);
}

TEST_F(ListResources, RaisingTheMarkDeselectsInListAndTable) {
    loadRows({sizedFile("a.gif", 40 * 1024), sizedFile("b.gif", 60 * 1024)});
    listResources(window);
    EXPECT_EQ(window.lstImages.selected, (std::vector<bool>{true, true}));
    window.txtmarksize.text = "50";
    // Leaving the field lists everything again: 40 Kb is no longer over 50, while 60 Kb still is.
    // The choice is kept twice, in the window's list and in the table, and both must change.
    markSizeLostFocus(window);
    EXPECT_EQ(window.lstImages.selected, (std::vector<bool>{false, true}));
    EXPECT_FALSE(site.resourceTable[1].selected);
    EXPECT_TRUE(site.resourceTable[2].selected);
    EXPECT_EQ(window.lbldowntime.caption, "34.7 sec.");
    EXPECT_EQ(window.lblSize.caption, "102,400");
}

TEST_F(ListResources, CountsExistingPagesAndKeepsUnmappedDrivesAsWritten) {
    // The drive has no place on the host, so the file can be neither measured nor called missing.
    // It is listed as written, selected, and adds nothing to the total.
    loadRows({"a:\\floppy.gif"});
    site.appendPage(file("p.htm", "12345"));
    // A page that is gone is passed over without a box, so the total is the 5 bytes of p.htm.
    site.appendPage(sys("gone.htm"));
    listResources(window);
    EXPECT_EQ(window.lstImages.lines, std::vector<SharedText>{"a:\\floppy.gif"});
    EXPECT_EQ(window.lstImages.selected, std::vector<bool>{true}); // its size cannot be read
    EXPECT_EQ(site.totalBytes, 5);
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ListResources, OpeningCountsPagesAsReadAndLaterListingsMeasureThemAgain) {
    // The link back to index.htm matters: the expected total counts both pages.
    const std::string page = "<HTML><A HREF=\"index.htm\">home</A><IMG SRC=\"big.gif\"></HTML>";
    file("index.htm", "<HTML><A HREF=\"page.htm\">page</A></HTML>");
    file("page.htm", page);
    sizedFile("big.gif", 40 * 1024);
    window.txtmarksize.text = "30";
    site.whatToBust = "All";
    ASSERT_TRUE(open("index.htm"));
    const std::int64_t pages = static_cast<std::int64_t>(page.size() + std::filesystem::file_size(host("index.htm")));
    EXPECT_EQ(site.totalBytes, 40 * 1024 + pages);
    // The page grows by 1000 bytes after the opening. A listing that reused the sizes from the
    // scan would miss them.
    file("page.htm", page + std::string(1000, ' '));
    listResources(window);
    EXPECT_EQ(site.totalBytes, 40 * 1024 + pages + 1000);
}

TEST_F(ListResources, AddsSizesBeyondTwoGigabytesWithoutOverflow) {
    // Each file alone is already beyond a signed 32-bit number; the sum is 6,442,450,944 bytes.
    loadRows({sparseFile("huge.bin", 3ull << 30), sparseFile("huge2.bin", 3ull << 30)});
    listResources(window);
    EXPECT_EQ(site.totalBytes, 6ll << 30);
    showDownloadEstimate(window);
    EXPECT_EQ(window.lblSize.caption, "6,442,450,944");
}

TEST_F(ListResources, DoesNothingBeforeASiteIsLoaded) {
    sizedFile("a.gif", 10);
    site.appendResource(sys("a.gif"), "a.gif", kindImage);
    // This line stands for an earlier listing and must survive, as a listing without a site may
    // not even clear the list.
    window.lstImages.add("/keep.gif");
    listResources(window);
    EXPECT_EQ(window.lstImages.lines, std::vector<SharedText>{"/keep.gif"});
    EXPECT_EQ(site.totalBytes, 0);
}

TEST(DownloadEstimate, FormatsTimeAndSize) {
    struct Case {
        std::int64_t bytes;
        const char* speed;
        const char* time;
        const char* size;
    };
    // The times fit ten bits per byte and 1024 bits per kilobit: 102400 * 10 / (28.8 * 1024) is
    // 34.72, shown as 34.7. A speed of zero or no number leaves the time empty but still shows the
    // size. Sizes below 1,000 are padded to one full group, so 5 becomes 0,005.
    const Case cases[] = {
        {102400, "28.8", "34.7 sec.", "102,400"},   {102400, "128", "7.8 sec.", "102,400"},
        {102400, "0", "", "102,400"},               {102400, "fast", "", "102,400"},
        {102400, "28,8", "34.7 sec.", "102,400"},
        {0, "28.8", "0.0 sec.", "0,000"},           {5, "28.8", "0.0 sec.", "0,005"},
        {1234567, "256", "47.1 sec.", "1,234,567"}, {999, " 14.4 ", "0.7 sec.", "0,999"},
        {256, "10", "0.3 sec.", "0,256"}, // 0.25 seconds: the half goes up
    };
    test::ScriptedDesktop desktop;
    SiteWindow window(desktop);
    for (const Case& c : cases) {
        window.site.totalBytes = c.bytes;
        window.cmbSpeed.text = c.speed;
        showDownloadEstimate(window);
        EXPECT_EQ(window.lbldowntime.caption, c.time) << c.bytes << " at " << c.speed;
        EXPECT_EQ(window.lblSize.caption, c.size) << c.bytes;
    }
}

TEST(Figures, ReadsWholeTextsAsNumbers) {
    EXPECT_EQ(readDecimal("28.8"), 28.8);
    EXPECT_EQ(readDecimal(" 30 "), 30.0);
    EXPECT_EQ(readDecimal("-2"), -2.0);
    EXPECT_EQ(readDecimal("1e2"), 100.0);
    EXPECT_EQ(readDecimal(".5"), 0.5);
    EXPECT_EQ(readDecimal("28,8"), 28.8);
    EXPECT_EQ(readDecimal(" 62,5 "), 62.5);
    EXPECT_EQ(readDecimal(",5"), 0.5);
    // The whole text must be one number: trailing letters, an unfinished exponent, a value too
    // large for a double, or a comma together with a dot give no value. A comma counts as the
    // decimal point only when it is the sole separator.
    for (const char* text : {"", " ", "30kb", "1e", "abc", ".", "3 0", "1e999", ",", "1.000,5", "1,000.5", "28,8,1"})
        EXPECT_FALSE(readDecimal(text).has_value()) << text;
    // Halves go to the even neighbour: 2.5 to 2, but 3.5 to 4.
    EXPECT_EQ(toInteger16(2.5), 2);
    EXPECT_EQ(toInteger16(3.5), 4);
    // The range is checked after rounding, so -32768.4 still fits, while 32767.5 becomes 32768 and
    // gives no value.
    EXPECT_EQ(toInteger16(-32768.4), -32768);
    EXPECT_FALSE(toInteger16(32767.5).has_value());
    EXPECT_EQ(formatSiteSize(1000), "1,000");
    EXPECT_EQ(formatSiteSize(100000000000), "100,000,000,000");
}

TEST(Figures, SpeedAndTimeUseADotWhateverTheLocale) {
    const test::GermanNumbers german;
    // Without the locale the test would prove nothing, so it is marked as skipped instead of
    // passing.
    if (!german.available())
        GTEST_SKIP() << "no German locale on this system";
    EXPECT_EQ(readDecimal("28.8"), 28.8);
    EXPECT_EQ(formatSeconds(213.24), "213.2");
}

// Reuses loadRows under a suite name of its own.
class ListingEvents : public ListResources {};

TEST_F(ListingEvents, AMarkSizeThatIsNoNumberOverZeroIsRefused) {
    loadRows({sizedFile("a.gif", 40 * 1024)});
    const struct {
        const char* mark;
        const char* message;
    } cases[] = {
        {"0", "The filter size must be greater than zero."},
        {"-5", "The filter size must be greater than zero."},
        {"abc", "The filter size must be a number of Kb, such as 30 or 62.5."},
        {"", "The filter size must be a number of Kb, such as 30 or 62.5."},
        {"30kb", "The filter size must be a number of Kb, such as 30 or 62.5."},
        {"62.5.1", "The filter size must be a number of Kb, such as 30 or 62.5."},
        {"40000", "The filter size must be no more than 32767 Kb."},
    };
    // The rows are loaded but never listed, so the list stays empty as long as each mark is
    // refused before a listing starts. The field is stricter than isOverMarkSize, which accepts
    // these marks and calls files over them.
    for (const auto& c : cases) {
        desktop.messages.clear();
        window.txtmarksize.text = c.mark;
        markSizeLostFocus(window);
        ASSERT_EQ(desktop.messages.size(), 1u) << c.mark;
        EXPECT_EQ(desktop.messages[0].text, c.message) << c.mark;
        EXPECT_EQ(desktop.messages[0].caption, "Kestrim");
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Information);
        EXPECT_TRUE(window.lstImages.lines.empty());
    }
    window.txtmarksize.text = "100";
    desktop.messages.clear();
    // A key other than Enter does not list anything; Enter then does the same work as leaving the
    // field.
    markSizeKeyPress(window, 65);
    EXPECT_TRUE(window.lstImages.lines.empty());
    markSizeKeyPress(window, enterKeyCode);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(window.lstImages.selected, std::vector<bool>{false});
}

// A user whose locale writes a decimal comma types the numbers that way.
TEST_F(ListingEvents, ACommaIsReadAsTheDecimalPoint) {
    const test::GermanNumbers german;
    loadRows({sizedFile("icon.gif", 71), sizedFile("big.gif", 64 * 1024), sizedFile("edge.gif", 62 * 1024)});
    // 62.5 rounds to 62, so the 62 Kb file is not over and the 64 Kb one is. Read as no number the
    // mark would be refused, and read as 625 it would select nothing.
    window.txtmarksize.text = "62,5";
    window.cmbSpeed.text = "28,8";
    markSizeLostFocus(window);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(window.lstImages.selected, (std::vector<bool>{false, true, false}));
    // The comma spelling must give the very time that 28.8 gives.
    EXPECT_EQ(window.lbldowntime.caption, downloadTimeText(site.totalBytes, "28.8"));
    EXPECT_NE(window.lbldowntime.caption, "0.0 sec.");
}

TEST_F(ListingEvents, SpeedChangesOnlyTheEstimateOfALoadedSite) {
    window.lbldowntime.caption = "before";
    window.cmbSpeed.text = "14.4";
    speedClick(window);
    speedKeyPress(window, enterKeyCode);
    EXPECT_EQ(window.lbldowntime.caption, "before");
    markSizeLostFocus(window); // no site: the estimate of nothing
    EXPECT_EQ(window.lbldowntime.caption, "0.0 sec.");
    EXPECT_EQ(window.lblSize.caption, "0,000");

    loadRows({sizedFile("a.gif", 102400)});
    listResources(window);
    window.cmbSpeed.text = "128";
    speedKeyPress(window, 9);
    // The listing alone does not refresh the estimate, so the old caption stays until Enter is
    // pressed.
    EXPECT_EQ(window.lbldowntime.caption, "0.0 sec.");
    speedKeyPress(window, enterKeyCode);
    EXPECT_EQ(window.lbldowntime.caption, "7.8 sec.");
    window.cmbSpeed.text = "28.8";
    speedClick(window);
    EXPECT_EQ(window.lbldowntime.caption, "34.7 sec.");
    EXPECT_TRUE(desktop.messages.empty());
}

// No time is worked out from a speed that is no number: while it is typed the time stays empty,
// and Enter says why.
TEST_F(ListingEvents, ASpeedThatIsNoNumberOverZeroShowsNoTime) {
    loadRows({sizedFile("a.gif", 102400)});
    listResources(window);
    for (const char* speed : {"abc", "0", "-28.8", "28.8kbit", ""}) {
        SCOPED_TRACE(speed);
        desktop.messages.clear();
        // A good speed comes first in each round, so that the empty caption checked next is known
        // to come from the bad speed and not from the round before.
        window.cmbSpeed.text = "28.8";
        speedEdited(window);
        ASSERT_EQ(window.lbldowntime.caption, "34.7 sec.");
        window.cmbSpeed.text = speed;
        speedEdited(window);
        EXPECT_EQ(window.lbldowntime.caption, "");
        EXPECT_TRUE(desktop.messages.empty());
        // Enter does not bring back a time either, but unlike typing it shows a box.
        speedKeyPress(window, enterKeyCode);
        EXPECT_EQ(window.lbldowntime.caption, "");
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text,
                  "The speed must be a number of kilobits per second greater than zero, such as 28.8.");
        EXPECT_EQ(desktop.messages[0].caption, "Kestrim");
    }
    EXPECT_EQ(window.lblSize.caption, "102,400");
}

} // namespace
} // namespace kestrim::scan

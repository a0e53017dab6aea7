/*
 * Checks how recorded files become a listing: which rows give lines, which are over the size mark,
 * what the sizes add up to and which files are reported missing. Most of these tests fill the
 * SiteState by hand through loadRows() and then call list(), so no HTML takes part. The listing
 * both returns its lines and writes selected and totalBytes back into the site, and the tests look
 * at both sides. The remaining tests cover reading numbers as a user types them and formatting
 * sizes and download times.
 */
#include "scan/Listing.h"

#include "scan/Figures.h"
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
        // Set before the rows are appended, since appendResource is given no page of its own.
        site.currentPage = page;
        for (const std::string& path : paths)
            site.appendResource(path, "ref", ResourceKind::Image);
        // listResources returns nothing at all until this is set.
        site.siteLoaded = true;
    }
    // Creates an empty file and then extends it, so a length of gigabytes is had without writing
    // the bytes. The result is the path as the site's table holds it, while host() gives the one
    // the standard library opens.
    std::string sparseFile(std::string_view relative, std::uintmax_t bytes) {
        const std::string path = file(relative, "");
        std::filesystem::resize_file(host(relative), bytes);
        return path;
    }
};

// The size is rounded to whole Kb and must then exceed the mark, so exactly 30 Kb is not over 30.
// A mark that cannot be read, or one too large for 16 bits such as 40000, makes even a file of
// 1024 bytes count as over.
TEST_F(ListResources, ComparesRoundedKilobytesWithTheMark) {
    struct Case {
        std::uintmax_t bytes;
        const char* mark;
        bool over;
    };
    const Case cases[] = {
        {30 * 1024, "30", false},
        {31334, "30", true}, // 30.6 Kb rounds to 31
        {31232, "30", false},
        {32256, "31", true}, // 30.5 to 30 and 31.5 to 32: halves to even
        {31 * 1024, "30", true},
        {10 * 1024, "30kb", true}, // a mark that is no number
        {0, " 30 ", false},
        {31 * 1024, "30.5", true}, // the mark rounds too: 30.5 to 30
        {31 * 1024, "30,5", true}, // a decimal comma reads as the point
        {32767ull * 1024, "32767", false},
        {32768ull * 1024, "32767", true}, // too many Kb for a 16-bit number counts as over
        {1024, "40000", true},
    };
    for (const Case& c : cases) {
        const std::string path = sparseFile("f.bin", c.bytes);
        EXPECT_EQ(isOverMark(files.length(path), markKilobytes(c.mark)), c.over) << c.bytes << " bytes, mark " << c.mark;
    }
    // A length that cannot be had counts as over the mark too.
    EXPECT_TRUE(isOverMark(files.length(sys("missing.gif")), markKilobytes("30")));
    EXPECT_EQ(markKilobytes("62,5"), 62); // halves to even
    EXPECT_EQ(markKilobytes("40000"), std::nullopt);
}

TEST_F(ListResources, ListsExistingRowsAndReportsMissingOnesAtEveryListing) {
    const std::string big = sizedFile("big.gif", 40 * 1024);
    const std::string small = sizedFile("small.gif", 2 * 1024);
    loadRows({big, sys("gone.gif"), small});
    site.currentPage = "C:\\site\\other.htm";
    // appendResource does not look for duplicates: the same file, reference and page appended
    // twice give two rows.
    site.appendResource(big, "big.gif", ResourceKind::Image);
    site.appendResource(big, "big.gif", ResourceKind::Image);
    const Listing listing = list(30);
    EXPECT_EQ(listing.lines,
              (std::vector<SharedText>{host("big.gif"), host("small.gif"), host("big.gif"), host("big.gif")}));
    EXPECT_EQ(listing.selected, (std::vector<bool>{true, false, true, true}));
    // Slots count from 1 and belong to the table, not to the lines, so gone.gif in slot 2 leaves a
    // gap.
    EXPECT_EQ(listing.slots, (std::vector<std::size_t>{1, 3, 4, 5}));
    EXPECT_EQ(listing.bytes, (std::vector<std::uint64_t>{40 * 1024, 2 * 1024, 40 * 1024, 40 * 1024}));
    EXPECT_EQ(listing.overCount, 3);
    // A file counts once for each of its rows: 3 * 40 + 2 = 122 Kb. The second listing below gives
    // the same total, so it starts from zero and does not add on.
    EXPECT_EQ(site.totalBytes, 122 * 1024);
    EXPECT_EQ(missingImages(events), std::vector<std::string>{host("gone.gif")});

    // Each listing counts its own lines and tells of the missing file again.
    EXPECT_EQ(list(30).overCount, 3);
    EXPECT_EQ(missingImages(events), (std::vector<std::string>{host("gone.gif"), host("gone.gif")}));
    EXPECT_EQ(site.totalBytes, 122 * 1024);
}

// Rows of one file share what the listing learns of it, but each row shows the path as its own row
// spells it, and a row whose path number belongs to another file is listed by its own path.
TEST_F(ListResources, RowsListTheirOwnSpellingOfASharedFile) {
    const std::string big = sizedFile("big.gif", 40 * 1024);
    std::string bigSlashed = big;
    std::replace(bigSlashed.begin(), bigSlashed.end(), '\\', '/');
    // With forward slashes and a small drive letter this is another spelling of the same file.
    bigSlashed[0] = 'c';
    loadRows({"D:\\x.gif", big, "d:/x.gif", bigSlashed, "D:\\x.gif"});
    // The copy keeps the path number of big.gif while its path is changed to small.gif. Listing it
    // by number alone would show and measure the wrong file.
    ResourceEntry moved = site.resourceTable[2];
    moved.path = sizedFile("small.gif", 1024);
    site.resourceTable.append(moved);
    EXPECT_EQ(list().lines, (std::vector<SharedText>{host("big.gif"), host("big.gif"), host("small.gif")}));
    // Two rows of 40 Kb and one of 1 Kb. The three rows of the missing file add nothing, but each
    // is reported in its own spelling.
    EXPECT_EQ(site.totalBytes, 81 * 1024);
    EXPECT_EQ(missingImages(events), (std::vector<std::string>{"D:\\x.gif", "d:/x.gif", "D:\\x.gif"}));
    EXPECT_EQ(existingFilesBytes(site, files), 81 * 1024);
}

TEST_F(ListResources, RaisingTheMarkDeselectsInListingAndTable) {
    loadRows({sizedFile("a.gif", 40 * 1024), sizedFile("b.gif", 60 * 1024)});
    EXPECT_EQ(list(30).selected, (std::vector<bool>{true, true}));
    // Selection is decided anew at each listing: a.gif with 40 Kb is over 30 but not over 50, so
    // its flag must be cleared in the table as well.
    EXPECT_EQ(list(50).selected, (std::vector<bool>{false, true}));
    EXPECT_FALSE(site.resourceTable[1].selected);
    EXPECT_TRUE(site.resourceTable[2].selected);
    EXPECT_EQ(downloadTimeText(site.totalBytes, "28.8"), "34.7 sec.");
    EXPECT_EQ(formatSiteSize(site.totalBytes), "102,400");
}

TEST_F(ListResources, CountsExistingPagesAndKeepsUnmappedDrivesAsWritten) {
    loadRows({"a:\\floppy.gif"});
    site.appendPage(file("p.htm", "12345"));
    site.appendPage(sys("gone.htm"));
    const Listing listing = list();
    EXPECT_EQ(listing.lines, std::vector<SharedText>{"a:\\floppy.gif"});
    EXPECT_EQ(listing.selected, std::vector<bool>{true}); // its size cannot be read
    // Only the 5 bytes of p.htm count. The floppy file has no readable size, and gone.htm is
    // passed over without an event, unlike a missing image.
    EXPECT_EQ(site.totalBytes, 5);
    EXPECT_TRUE(events.events.empty());
}

TEST_F(ListResources, OpeningCountsPagesAsReadAndLaterListingsMeasureThemAgain) {
    // The link back to index.htm puts the index itself among the pages, so its size belongs to the
    // total.
    const std::string page = "<HTML><A HREF=\"index.htm\">home</A><IMG SRC=\"big.gif\"></HTML>";
    file("index.htm", "<HTML><A HREF=\"page.htm\">page</A></HTML>");
    file("page.htm", page);
    sizedFile("big.gif", 40 * 1024);
    open("index.htm", CrawlScope::WholeSite);
    list(30);
    const std::int64_t pages = static_cast<std::int64_t>(page.size() + std::filesystem::file_size(host("index.htm")));
    EXPECT_EQ(site.totalBytes, 40 * 1024 + pages);
    // The page grows after it was scanned, so the next listing can find the extra 1000 bytes only
    // by measuring the file again.
    file("page.htm", page + std::string(1000, ' '));
    list(30);
    EXPECT_EQ(site.totalBytes, 40 * 1024 + pages + 1000);
}

TEST_F(ListResources, AddsSizesBeyondTwoGigabytesWithoutOverflow) {
    // 3ull << 30 is 3 * 1024^3 bytes, so a single file already exceeds a signed 32-bit number.
    loadRows({sparseFile("huge.bin", 3ull << 30), sparseFile("huge2.bin", 3ull << 30)});
    list();
    EXPECT_EQ(site.totalBytes, 6ll << 30);
    EXPECT_EQ(formatSiteSize(site.totalBytes), "6,442,450,944");
}

TEST_F(ListResources, DoesNothingBeforeASiteIsLoaded) {
    sizedFile("a.gif", 10);
    site.appendResource(sys("a.gif"), "a.gif", ResourceKind::Image);
    // An arbitrary value that must still be there afterwards. siteLoaded is false here because the
    // row was appended without loadRows().
    site.totalBytes = 7;
    EXPECT_EQ(listResources(site, files, events, 30), std::nullopt);
    EXPECT_EQ(site.totalBytes, 7);
    EXPECT_FALSE(site.resourceTable[1].selected);
    EXPECT_TRUE(events.events.empty());
}

TEST(DownloadEstimate, FormatsTimeAndSize) {
    struct Case {
        std::int64_t bytes;
        const char* speed;
        const char* time;
        const char* size;
    };
    // The times agree with bytes * 10 / (speed * 1024): 1,024,000 / 29,491.2 gives 34.7 for the
    // first case. A speed that is zero, negative or no number gives an empty text. Sizes below
    // 1000 are padded to four digits, so 5 becomes 0,005.
    const Case cases[] = {
        {102400, "28.8", "34.7 sec.", "102,400"},   {102400, "128", "7.8 sec.", "102,400"},
        {102400, "0", "", "102,400"},               {102400, "fast", "", "102,400"},
        {102400, "28,8", "34.7 sec.", "102,400"},   {102400, "-28.8", "", "102,400"},
        {0, "28.8", "0.0 sec.", "0,000"},           {5, "28.8", "0.0 sec.", "0,005"},
        {1234567, "256", "47.1 sec.", "1,234,567"}, {999, " 14.4 ", "0.7 sec.", "0,999"},
        {256, "10", "0.3 sec.", "0,256"}, // 0.25 seconds: the half goes up
    };
    for (const Case& c : cases) {
        EXPECT_EQ(downloadTimeText(c.bytes, c.speed), c.time) << c.bytes << " at " << c.speed;
        EXPECT_EQ(formatSiteSize(c.bytes), c.size) << c.bytes;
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
    // A text must be a number from end to end. A comma stands for the point only when it is the
    // sole separator, so 1.000,5 and 28,8,1 are refused rather than guessed at, and 1e999 is out
    // of range.
    for (const char* text : {"", " ", "30kb", "1e", "abc", ".", "3 0", "1e999", ",", "1.000,5", "1,000.5", "28,8,1"})
        EXPECT_FALSE(readDecimal(text).has_value()) << text;
    EXPECT_EQ(toInteger16(2.5), 2);
    EXPECT_EQ(toInteger16(3.5), 4);
    EXPECT_EQ(toInteger16(-32768.4), -32768);
    // Rounding comes before the range check: 32767.5 goes to 32768, one too many, while -32768.4
    // above goes to -32768 and still fits.
    EXPECT_FALSE(toInteger16(32767.5).has_value());
    EXPECT_EQ(formatSiteSize(1000), "1,000");
    EXPECT_EQ(formatSiteSize(100000000000), "100,000,000,000");
}

TEST(Figures, SpeedAndTimeUseADotWhateverTheLocale) {
    const test::GermanNumbers german;
    if (!german.available())
        GTEST_SKIP() << "no German locale on this system";
    EXPECT_EQ(readDecimal("28.8"), 28.8);
    EXPECT_EQ(formatSeconds(213.24), "213.2");
}

// A user whose locale writes a decimal comma types the numbers that way.
TEST_F(ListResources, ACommaIsReadAsTheDecimalPoint) {
    // No skip is needed if the locale is absent, since a comma is read the same way without it.
    const test::GermanNumbers german;
    loadRows({sizedFile("icon.gif", 71), sizedFile("big.gif", 64 * 1024), sizedFile("edge.gif", 62 * 1024)});
    // The mark 62.5 rounds to 62, so edge.gif with exactly 62 Kb is not over it.
    EXPECT_EQ(list(markKilobytes("62,5")).selected, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(downloadTimeText(site.totalBytes, "28,8"), downloadTimeText(site.totalBytes, "28.8"));
    // The comparison above would also hold if both speeds gave the same useless text.
    EXPECT_NE(downloadTimeText(site.totalBytes, "28,8"), "0.0 sec.");
}

} // namespace
} // namespace kestrim::scan

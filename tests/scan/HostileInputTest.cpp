/*
 * Feeds very large or awkward generated pages to the scan and checks the exact finds, leaving the
 * running time to show whether the work grows in step with the input. scanned() empties the
 * recorded rows and pages, writes page.htm and scans it, so one test can try several pages on one
 * fixture, and references() reduces the rows to their reference texts. The tests of missing files,
 * oversized pages and link cycles go through open() instead.
 */
#include "platform/HostSystem.h"
#include "scan/Applets.h"
#include "scan/Extract.h"
#include "scan/PageScan.h"
#include "tests/scan/ScanFixture.h"

#include <cstdint>
#include <filesystem>

// Pages built to defeat a scan that copies the rest of the page at every step or compares each
// find with every earlier one. Each must finish with exactly the finds the rules give; a scan
// that is quadratic in them takes hours here instead of a fraction of a second.
namespace kestrim::scan {
namespace {

// Reserving the full length first keeps the string from being moved again and again while it grows
// to millions of characters.
std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

class HostileInput : public test::ScanFixture {
  protected:
    std::vector<test::Row> scanned(const std::string& html) {
        // Without this, rows of an earlier page in the same test would still stand in the result.
        site.clearResources();
        site.clearPages();
        scanPage(site, files, events, file("page.htm", html));
        return test::rowsOf(site);
    }
    std::vector<std::string> references(const std::string& html) {
        std::vector<std::string> out;
        for (const test::Row& row : scanned(html))
            out.push_back(row.reference);
        return out;
    }
};

// Each bare name leads to the value of the next "src=", so a million names meet one value, which
// is recorded once. The second text does the same with no blanks between the names.
TEST_F(HostileInput, ManyBareNamesBeforeOneValue) {
    EXPECT_EQ(references(repeat("src ", 1'000'000) + "<img src=\"a.gif\">"),
              std::vector<std::string>{"a.gif"});
    EXPECT_EQ(references(repeat("src", 1'000'000) + "=b.gif"), std::vector<std::string>{"b.gif"});
}

TEST_F(HostileInput, ManyNamesBeforeOneLongValue) {
    const std::string value(1'000'000, 'v');
    // The quote is never closed, so the value runs to the end of the page and is still taken
    // whole.
    EXPECT_EQ(references(repeat("src ", 500'000) + "src=\"" + value), std::vector<std::string>{value});
}

TEST_F(HostileInput, PagesOfNothingButNames) {
    // The value recorded is the text of the next name, and as the repeats are all the same find,
    // one row remains.
    EXPECT_EQ(references(repeat("src= ", 1'000'000)), std::vector<std::string>{"src="});
    EXPECT_EQ(references(repeat("src=", 100'000)).size(), 1u);
    EXPECT_TRUE(scanned(std::string(4'000'000, '<')).empty());
    // The value begins with "#", a place within the page, and so gives no row.
    EXPECT_EQ(references(repeat("href=#", 1'000'000)), std::vector<std::string>{});
}

TEST_F(HostileInput, LongClimbsStopAtTheDrive) {
    const std::vector<test::Row> rows = scanned("<img src=\"" + repeat("../", 300'000) + "a.gif\">");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, "C:\\a.gif");
}

TEST_F(HostileInput, UnterminatedComments) {
    EXPECT_EQ(references("<!--" + std::string(2'000'000, 'x') + "<img src=a.gif>"),
              std::vector<std::string>{"a.gif"});
    // Half a million openings share one "-->", so looking for the end afresh from each opening
    // would cross the same text every time.
    EXPECT_EQ(references(repeat("<!-- <b> ", 500'000) + "--> <img src=b.gif>"),
              std::vector<std::string>{"b.gif"});
}

// The class name is "a." and a million b's. What follows the dot gives way to "class", so the
// reference is a.class.
TEST_F(HostileInput, AppletWithManyCodeNamesBeforeOneLongClassName) {
    const std::string page =
        "value <applet " + repeat("code ", 400'000) + "code=a." + std::string(1'000'000, 'b') + "></applet>";
    EXPECT_EQ(references(page), std::vector<std::string>{"a.class"});
}

TEST_F(HostileInput, BinaryPageWithNulBytes) {
    std::string bytes(2'000'000, '\0');
    // A fixed seed gives the same bytes in every run. Unsigned arithmetic wraps by definition, and
    // the top byte is taken because the low bits of such a generator repeat quickly.
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    // The length is given because a plain literal would end at its first NUL: 1 + 17 + 1 = 19
    // characters.
    bytes += std::string("\0<img src=\"a.gif\">\0", 19);
    const std::vector<std::string> found = references(bytes);
    // The random bytes may happen to form finds of their own, so only the last one is fixed.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.back(), "a.gif");
}

TEST_F(HostileInput, ThousandsOfMissingFilesAreEachToldOfOnce) {
    std::string html;
    // Each file is named twice, quoted and unquoted: 10,000 references must give 5,000 rows and
    // 5,000 reports.
    for (int i = 0; i < 5000; ++i)
        html += "<img src=\"missing" + std::to_string(i) + ".gif\"><img src=missing" + std::to_string(i) + ".gif>";
    file("index.htm", html);
    open("index.htm");
    EXPECT_EQ(test::rowsOf(site).size(), 5000u);
    EXPECT_EQ(list().overCount, 0);
    const std::vector<std::string> missing = test::missingImages(events);
    ASSERT_EQ(events.events.size(), 5000u);
    ASSERT_EQ(missing.size(), 5000u);
    EXPECT_EQ(missing[4999], host("missing4999.gif"));
}

// A file far larger than any page (a disk image named .htm) would be read whole into memory. The
// file here is sparse: its length is over the limit while it takes no room on the disk.
TEST_F(HostileInput, APageOverTheLimitIsRefusedUnread) {
    file("index.htm", "<img src=\"i.gif\"><a href=\"huge.htm\">huge</a>");
    file("huge.htm", "<img src=\"h.gif\">");
    // One byte over is the smallest length that must be refused. If the page were read all the
    // same, h.gif would add a second row.
    std::filesystem::resize_file(host("huge.htm"), platform::pageByteLimit + 1);
    open("index.htm", CrawlScope::WholeSite);
    EXPECT_EQ(test::rowsOf(site).size(), 1u); // i.gif alone
    const auto tooLarge = events.all<events::PageTooLarge>();
    ASSERT_EQ(events.events.size(), 1u);
    ASSERT_EQ(tooLarge.size(), 1u);
    EXPECT_EQ(tooLarge[0].page, sys("huge.htm"));
}

TEST_F(HostileInput, LinkCyclesEndWhenEveryPageIsScanned) {
    const int pages = 300;
    const auto name = [](const char* prefix, int n, const char* suffix) {
        std::string out(prefix);
        out.append(std::to_string(n)).append(suffix);
        return out;
    };
    for (int i = 0; i < pages; ++i) {
        std::string html = "<a href=\"";
        // The modulo closes the ring: page 299 links to p0.htm.
        html.append(name("p", (i + 1) % pages, ".htm"))
            .append("\">n</a><a href=\"index.htm\">i</a><img src=\"");
        html.append(name("x", i, ".gif")).append("\">");
        file(name("p", i, ".htm"), html);
    }
    file("index.htm", "<a href=\"p0.htm\">start</a>");
    open("index.htm", CrawlScope::WholeSite);
    // The 300 pages and the index, which is listed because they link to it. The index has no
    // image, so there are only 300 rows.
    EXPECT_EQ(test::pagesOf(site).size(), pages + 1u);
    EXPECT_EQ(test::rowsOf(site).size(), static_cast<std::size_t>(pages));
}

} // namespace
} // namespace kestrim::scan

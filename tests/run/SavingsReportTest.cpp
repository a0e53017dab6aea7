/*
 * Tests the savings report from two sides. The SavingsReport fixture adds a GIF whose JPEG comes
 * out larger to the site of AutoSite, runs the whole site and compares the record, the HTML and
 * the byte totals with the output files. ReportedSite does without a run: a test enters pictures
 * and results by hand, pictureRows joins them into rows and savingsReportHtml makes the page of
 * these. In both, a picture's full path is the key that ties it to its result.
 */
#include "run/SavingsReport.h"

#include "platform/HostPath.h"
#include "scan/Figures.h"
#include "tests/run/AutoSite.h"
#include "tests/support/ImageFixtures.h"

#include <gmock/gmock.h>

namespace kestrim::test {
namespace {

using ::testing::HasSubstr;

// Digits grouped by thousands, without the site size's leading zeros.
std::string grouped(std::size_t bytes) {
    // Going from the left, a comma is put in where the digits still to come are a multiple of
    // three: 10000 gets one at i = 2, with 3 digits left, and becomes 10,000. Without the i > 0
    // test a number such as 700 would begin with a comma.
    const std::string digits = std::to_string(bytes);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

// Takes other options and returns them with the report turned on, so it can wrap another choice,
// as in reporting(overwriting()).
SlimOptions reporting(SlimOptions options = {}) {
    options.modern.report = true;
    return options;
}

class SavingsReport : public AutoSite {
protected:
    SavingsReport() {
        // Stripes one pixel wide: next to nothing for a GIF, a lot for any JPEG.
        GifOptions stripes{.width = 1000, .height = 600, .globalColours = 2};
        stripes.frames[0].indices.resize(1000 * 600);
        // The width is even, so each row starts again with index 0 and the columns line up into
        // vertical stripes; an odd width would give a checkerboard.
        for (std::size_t i = 0; i < stripes.frames[0].indices.size(); ++i)
            stripes.frames[0].indices[i] = static_cast<std::uint8_t>(i % 2);
        writeGif(host("site/images/stripes.gif"), stripes);
        dir.write("site/index.htm", originals.at("index.htm") + "<IMG SRC=\"images/stripes.gif\">\n");
        open();
    }
    std::string reasonOf(const RunReport& report, const std::string& relative) const {
        // No result and a result without a reason are kept apart: the first gives "not visited",
        // the second "converted".
        const PictureResult* result = report.record.pictures.find(path(relative));
        if (!result)
            return "not visited";
        return result->passedOver ? std::string(passOverText(*result->passedOver)) : "converted";
    }
};

TEST_F(SavingsReport, TheRunRecordsWhatItDidWithEachPicture) {
    const RunReport report = run();
    ASSERT_TRUE(report.started);
    EXPECT_EQ(reasonOf(report, "site/images/trans.gif"), "transparent");
    EXPECT_EQ(reasonOf(report, "site/images/anim.gif"), "animated");
    EXPECT_EQ(reasonOf(report, "site/images/stripes.gif"), "larger");
    EXPECT_EQ(reasonOf(report, "outside/far.jpg"), "outside the site");
    EXPECT_EQ(reasonOf(report, "site/images/map.gif"), "image map");
    EXPECT_EQ(reasonOf(report, "site/missing.gif"), "not visited");
    const PictureResult* photo = report.record.pictures.find(path("site/images/photo.jpg"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->passedOver, std::nullopt);
    EXPECT_EQ(photo->replacement, path("site/SmallVersion/images/photoKS.jpg"));
    EXPECT_EQ(photo->lowsrc, path("site/SmallVersion/images/photoLS.jpg"));
    // The second picture of its page: its edits wait for the page's next write, and so does its record.
    const PictureResult* local = report.record.pictures.find(path("site/sub/local.jpg"));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->replacement, path("site/SmallVersion/sub/localKS.jpg"));
    EXPECT_EQ(local->lowsrc, path("site/SmallVersion/sub/localLS.jpg"));
}

TEST_F(SavingsReport, FiguresAreTheListingsBeforeAndTheOutputsCountAfter) {
    const RunReport report = run(reporting());
    EXPECT_EQ(report.savingsReport, path("site/SmallVersion/kestrim-report.html"));
    const std::string html = dir.read("site/SmallVersion/kestrim-report.html");
    std::int64_t after = 0;
    const auto out = tree("site/SmallVersion");
    // The sum goes by listing, not by distinct file: photoKS.jpg and photoLS.jpg stand in it twice
    // and count twice. at() throws when an output is absent, so a file that was not written fails
    // the test instead of adding 0.
    for (const char* file : {"images/photoKS.jpg", "images/photoLS.jpg", "images/trans.gif", "images/anim.gif",
                             "images/map.gif", "Clock.class", "images/frame.gif", "images/photoKS.jpg",
                             "images/photoLS.jpg", "sub/localKS.jpg", "sub/localLS.jpg", "sub/page.htm", "index.htm",
                             "images/stripes.gif"})
        after += static_cast<std::int64_t>(out.at(file).size());
    EXPECT_EQ(report.outputBytes, after);
    // At 2.88 KB a second, 294,912 bytes are 288 KB and take 100 seconds. The Before line gets its
    // time from downloadTimeText instead.
    const std::string afterTime = scan::formatSeconds(static_cast<double>(after) / 1024.0 / 2.88) + " sec.";
    EXPECT_THAT(html, HasSubstr("<tr><th>Before</th><td class=\"n\">" + scan::formatSiteSize(site.totalBytes) +
                                "</td><td class=\"n\">" + scan::downloadTimeText(site.totalBytes, "28.8") +
                                "</td></tr>"));
    EXPECT_THAT(html, HasSubstr("<tr><th>After</th><td class=\"n\">" + scan::formatSiteSize(after) +
                                "</td><td class=\"n\">" + afterTime + "</td></tr>"));
    // The replaced photo: both thumbnails inline, both sizes (after: the replacement and its
    // LOWSRC copy, which its pages load both), the saving.
    const std::string photo = out.at("images/photoKS.jpg") + out.at("images/photoLS.jpg");
    const std::string before = originals.at("images/photo.jpg");
    EXPECT_THAT(html, HasSubstr("<tr><td>images/photo.jpg</td><td><img src=\"data:image/jpeg;base64,"));
    EXPECT_THAT(html, HasSubstr("<td class=\"n\">" + grouped(before.size()) + "</td><td class=\"n\">" +
                                grouped(photo.size()) + "</td>"));
    for (const char* reason : {"transparent", "animated", "larger", "outside the site", "image map"})
        EXPECT_THAT(html, HasSubstr("<td>passed over: " + std::string(reason) + "</td></tr>")) << reason;
    // The thumbnails are data: URIs, so the page needs no http: address to show them.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http:"), std::string::npos);
    // The run says what it always says.
    EXPECT_EQ(kindOf(caller.events.back()), "SiteBusted");
}

TEST_F(SavingsReport, IsWrittenOnlyWhenChosenInTheModernChoices) {
    // The run without the report comes first: after the other one, its file could still lie in
    // SmallVersion and spoil the check that there is none.
    RunReport report = run();
    EXPECT_FALSE(dir.exists("site/SmallVersion/kestrim-report.html"));
    EXPECT_EQ(report.savingsReport, "");
    report = run(reporting());
    EXPECT_TRUE(dir.exists("site/SmallVersion/kestrim-report.html"));
    EXPECT_EQ(report.savingsReport, path("site/SmallVersion/kestrim-report.html"));
}

TEST_F(SavingsReport, AUsersFileOfTheNameIsKept) {
    // Overwriting puts the output into the site itself, so this file already has the report's
    // place. The run keeps it, leaves savingsReport empty, adds a failure as the last in the
    // record and still ends with SiteBusted.
    dir.write("site/kestrim-report.html", "my own page");
    RunReport report = run(reporting(overwriting()));
    EXPECT_EQ(dir.read("site/kestrim-report.html"), "my own page");
    EXPECT_EQ(report.savingsReport, "");
    // Fatal, because with no failures size() - 1 would wrap round to a huge index.
    ASSERT_FALSE(report.record.failures.empty());
    EXPECT_EQ(runFailureLine(report.record.failures[report.record.failures.size() - 1]),
              host("site/kestrim-report.html") +
                  ": the savings report was not written: a file of its name is there already");
    EXPECT_EQ(kindOf(caller.events.back()), "SiteBusted");
    // A report of its own is replaced by the next run's.
    dir.write("site/kestrim-report.html",
              savingsReportHtml({}, {}, [](const std::string&) { return std::string(); }));
    // The page written above was made from no rows, so finding photo.jpg in the file shows that
    // this run wrote it anew.
    report = run(reporting(overwriting()));
    EXPECT_EQ(report.savingsReport, path("site/kestrim-report.html"));
    EXPECT_THAT(dir.read("site/kestrim-report.html"), HasSubstr("images/photo.jpg"));
}

// A site state of pictures below <tmp>/site, for the page alone.
struct ReportedSite {
    TempDir dir;
    platform::DiskFiles files;
    SiteState site;
    PictureResults pictures;

    ReportedSite() { site.indexDir = dir.path("site") + "\\"; }
    // Puts the bytes on disk and an entry for them in the resource table; the path returned is the
    // key for converted() and passedOver(). The entry holds no size, so the sizes in the rows come
    // from the file itself.
    std::string picture(const std::string& name, const std::string& bytes) {
        const std::string path = dir.write("site/" + name, bytes);
        site.resourceTable.append(ResourceEntry{path, name, "", noPathNumber, ResourceKind::Image, true});
        return path;
    }
    std::string html(const std::vector<PictureRow>& rows) const {
        return savingsReportHtml(savingsFigures(site, "28.8", 0), rows,
                                 [](const std::string&) { return std::string(); });
    }
};

// Every reason, and names from the site that would be markup, reach the page as text.
TEST(SavingsReportPage, ShowsEveryReasonAndEscapesEveryName) {
    ReportedSite reported;
    // NotAPicture is not in the list: its note is "not a picture", without "passed over: " in
    // front, as the next test shows.
    const std::vector<PassOverReason> reasons{
        PassOverReason::Transparent, PassOverReason::Animated,  PassOverReason::Larger,
        PassOverReason::NotVisiblyEqual, PassOverReason::OutsideSite, PassOverReason::Unreadable,
        PassOverReason::EarlierRun, PassOverReason::ImageMap};
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        // The number makes each path unique; with one shared path the eight reasons would fall on
        // the same picture.
        const std::string path = reported.picture("<b>&\"q'" + std::to_string(i) + ".gif", "GIF89a");
        reported.pictures.passedOver(path, reasons[i]);
    }
    const std::string html = reported.html(pictureRows(reported.site, reported.files, reported.pictures));
    for (const PassOverReason reason : reasons)
        EXPECT_THAT(html, HasSubstr("<td>passed over: " + std::string(passOverText(reason)) + "</td></tr>"));
    EXPECT_THAT(html, HasSubstr("<td>&lt;b&gt;&amp;&quot;q&#39;0.gif</td>"));
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("&\""), std::string::npos);
}

// A row shows what its pages load now: the replacement or else the original, and the LOWSRC
// copy where one was added; the total adds the rows up.
TEST(SavingsReportPage, ARowCountsWhatItsPagesNowLoad) {
    ReportedSite reported;
    PictureResults& pictures = reported.pictures;
    const TempDir& dir = reported.dir;
    const std::string photo = reported.picture("photo.jpg", std::string(10000, 'p'));
    // With a replacement the original no longer counts: 3,000 for the new picture and 1,000 for
    // its LOWSRC copy make 4,000, against 10,000 before.
    pictures.converted(photo, dir.write("site/SmallVersion/photoLS.jpg", std::string(1000, 'l')), PassKind::LowSrc);
    pictures.converted(photo, dir.write("site/SmallVersion/photoKS.jpg", std::string(3000, 'k')), PassKind::Replace);
    const std::string banner = reported.picture("banner.gif", std::string(8000, 'p'));
    pictures.converted(banner, dir.write("site/SmallVersion/bannerLS.jpg", std::string(700, 'l')), PassKind::LowSrc);
    // Passing the picture over does not undo its LOWSRC copy: the page loads the original 8,000
    // and the copy's 700, so the row grows to 8,700.
    pictures.passedOver(banner, PassOverReason::NotVisiblyEqual);
    const std::string bell = reported.picture("bell.wav", std::string(5000, 'p'));
    pictures.passedOver(bell, PassOverReason::NotAPicture);
    reported.picture("icon.gif", std::string(71, 'p'));

    const std::vector<PictureRow> rows = pictureRows(reported.site, reported.files, pictures);
    // The table below has four entries, in the order in which the pictures were entered, so any
    // other number of rows must end the test before the loop indexes it.
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        std::int64_t after;
        const char* note;
    } expected[] = {
        {4000, "low-resolution copy: 1,000 bytes"},
        {8700, "passed over: not visibly equal; low-resolution copy beside the original: 700 bytes"},
        {5000, "not a picture"},
        {71, "not selected"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].bytesAfter, expected[i].after) << rows[i].name;
        EXPECT_EQ(rows[i].note, expected[i].note) << rows[i].name;
    }
    const std::string html = reported.html(rows);
    // A loss keeps its sign: 8,000 - 8,700 = -700, which is 8.75 % of 8,000, rounded to 8.8.
    EXPECT_THAT(html, HasSubstr("<td class=\"n\">8,000</td><td class=\"n\">8,700</td><td class=\"n\">-700 (-8.8 %)</td>"));
    // 10,000 + 8,000 + 5,000 + 71 = 23,071 before and 4,000 + 8,700 + 5,000 + 71 = 17,771 after;
    // the 5,300 saved are 22.97 % of the first, shown as 23.0.
    EXPECT_THAT(html, HasSubstr("<tr class=\"total\"><th>Total</th><td></td><td></td><td class=\"n\">23,071</td>"
                                "<td class=\"n\">17,771</td><td class=\"n\">5,300 (23.0 %)</td>"));
}

TEST(PassOverText, NamesEveryReason) {
    EXPECT_EQ(passOverText(PassOverReason::NotVisiblyEqual), "not visibly equal");
    EXPECT_EQ(passOverText(PassOverReason::Larger), "larger");
}

} // namespace
} // namespace kestrim::test

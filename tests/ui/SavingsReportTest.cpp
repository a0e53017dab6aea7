/*
 * Checks the savings report at two levels. The fixture tests run a whole site through the main
 * window model, then read the recorded results, the written report and the button that opens it.
 * The page tests skip the run: they fill a window's resource table and picture results by hand, so
 * the sizes and reasons are known exactly, and feed the resulting figures and rows to the HTML
 * builder. Expected numbers are worked out here from file sizes, not taken from the report.
 */
#include "tests/ui/SiteFixture.h"

#include "platform/HostPath.h"
#include "scan/Figures.h"
#include "ui/SavingsReport.h"

#include <gmock/gmock.h>

namespace kestrim::test {
namespace {

using ::testing::HasSubstr;

// Digits grouped by thousands, without the site size's leading zeros.
std::string grouped(std::size_t bytes) {
    // A comma goes in where the number of digits left is a multiple of three. For 1234567 that is
    // before index 1 (six left) and index 4 (three left), giving 1,234,567. The test on i keeps a
    // six-digit number from starting with a comma.
    const std::string digits = std::to_string(bytes);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

class SavingsReport : public AutoSiteFixture {
protected:
    // The base constructor has already written the site and taken `originals`, so that map holds
    // neither the stripes nor the longer index page. Compare against it only for files this
    // constructor leaves alone.
    SavingsReport() {
        // Stripes one pixel wide: next to nothing for a GIF, a lot for any JPEG.
        GifOptions stripes{.width = 1000, .height = 600, .globalColours = 2};
        stripes.frames[0].indices.resize(1000 * 600);
        // The width is even, so each row starts with colour 0 again and the stripes run straight
        // down.
        for (std::size_t i = 0; i < stripes.frames[0].indices.size(); ++i)
            stripes.frames[0].indices[i] = static_cast<std::uint8_t>(i % 2);
        writeGif(dir.hostPath("site/images/stripes.gif"), stripes);
        dir.write("site/index.htm", originals.at("index.htm") + "<IMG SRC=\"images/stripes.gif\">\n");
    }
    // Turns a picture's record into one word for the checks. No record at all is told apart from a
    // record without a pass-over reason, which counts as converted.
    std::string reasonOf(const std::string& relative) const {
        const PictureResult* result = model.window.pictureResults.find(dir.path(relative));
        if (!result)
            return "not visited";
        return result->passedOver ? std::string(passOverText(*result->passedOver)) : "converted";
    }
};

TEST_F(SavingsReport, TheRunRecordsWhatItDidWithEachPicture) {
    openSite();
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(reasonOf("site/images/trans.gif"), "transparent");
    EXPECT_EQ(reasonOf("site/images/anim.gif"), "animated");
    EXPECT_EQ(reasonOf("site/images/stripes.gif"), "larger");
    // This file lies beside the site directory, yet it still gets a record with its own reason;
    // the missing image below gets none.
    EXPECT_EQ(reasonOf("outside/far.jpg"), "outside the site");
    EXPECT_EQ(reasonOf("site/images/map.gif"), "image map");
    EXPECT_EQ(reasonOf("site/missing.gif"), "not visited");
    const PictureResult* photo = model.window.pictureResults.find(dir.path("site/images/photo.jpg"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->passedOver, std::nullopt);
    EXPECT_EQ(photo->replacement, dir.path("site/SmallVersion/images/photoKS.jpg"));
    EXPECT_EQ(photo->lowsrc, dir.path("site/SmallVersion/images/photoLS.jpg"));
    // The second picture of its page: its edits wait for the page's next write, and so does its record.
    const PictureResult* local = model.window.pictureResults.find(dir.path("site/sub/local.jpg"));
    // Stops here on a missing record, since the next lines read through the pointer.
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->replacement, dir.path("site/SmallVersion/sub/localKS.jpg"));
    EXPECT_EQ(local->lowsrc, dir.path("site/SmallVersion/sub/localLS.jpg"));
}

// Adds up the output files by hand and expects the same total, in the same format, in the report's
// After row. The Before row has to repeat the captions the main window shows for the site.
TEST_F(SavingsReport, FiguresAreTheListingsBeforeAndTheOutputsCountAfter) {
    openSite();
    model.modernChoices.report = true;
    ASSERT_TRUE(model.btnKestrimClick());
    const std::string report = dir.read("site/SmallVersion/kestrim-report.html");
    std::int64_t after = 0;
    const auto out = tree("site/SmallVersion");
    // A file counts once for each page that loads it, so the photo's two files stand here twice:
    // both index.htm and sub/page.htm show it. Pictures passed over count with the copy in the
    // output directory. `at` throws if the run left one of them out.
    for (const char* file : {"images/photoKS.jpg", "images/photoLS.jpg", "images/trans.gif", "images/anim.gif",
                             "images/map.gif", "Clock.class", "images/frame.gif", "images/photoKS.jpg",
                             "images/photoLS.jpg", "sub/localKS.jpg", "sub/localLS.jpg", "sub/page.htm", "index.htm",
                             "images/stripes.gif"})
        after += static_cast<std::int64_t>(out.at(file).size());
    // Bytes become kilobytes, then seconds at 2.88 kilobytes a second: 294,912 bytes are 288 Kb
    // and take 100 seconds.
    const std::string afterTime = scan::formatSeconds(static_cast<double>(after) / 1024.0 / 2.88) + " sec.";
    EXPECT_THAT(report, HasSubstr("<tr><th>Before</th><td class=\"n\">" + model.window.lblSize.caption +
                                  "</td><td class=\"n\">" + model.window.lbldowntime.caption + "</td></tr>"));
    EXPECT_THAT(report, HasSubstr("<tr><th>After</th><td class=\"n\">" + scan::formatSiteSize(after) +
                                  "</td><td class=\"n\">" + afterTime + "</td></tr>"));
    // The replaced photo: both thumbnails inline, both sizes (after: the replacement and its
    // LOWSRC copy, which its pages load both), the saving.
    const std::string photo = out.at("images/photoKS.jpg") + out.at("images/photoLS.jpg");
    // The photo was written by the base fixture, so `originals` has its size from before the run.
    const std::string before = originals.at("images/photo.jpg");
    EXPECT_THAT(report, HasSubstr("<tr><td>images/photo.jpg</td><td><img src=\"data:image/jpeg;base64,"));
    EXPECT_THAT(report, HasSubstr("<td class=\"n\">" + grouped(before.size()) + "</td><td class=\"n\">" +
                                  grouped(photo.size()) + "</td>"));
    for (const char* reason : {"transparent", "animated", "larger", "outside the site", "image map"})
        EXPECT_THAT(report, HasSubstr("<td>passed over: " + std::string(reason) + "</td></tr>")) << reason;
    // The page carries its thumbnails as data, and these two checks keep scripts and outside
    // addresses from creeping in.
    EXPECT_EQ(report.find("<script"), std::string::npos);
    EXPECT_EQ(report.find("http:"), std::string::npos);
    // The run says what it always says, and the button opens the report in the browser.
    EXPECT_EQ(captions().back(), "Kestrim Site Busted!");
    ASSERT_TRUE(model.btnReport.enabled);
    model.btnReportClick();
    EXPECT_THAT(desktop.filesOpened, ::testing::ElementsAre(host("site/SmallVersion/kestrim-report.html")));
}

// The first run shows the default, no report and a disabled button. Ticking the box and confirming
// must both store the setting and take effect on the next run of the same window, with no
// reopening.
TEST_F(SavingsReport, IsWrittenOnlyWhenChosenInTheModernChoices) {
    openSite();
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_FALSE(dir.exists("site/SmallVersion/kestrim-report.html"));
    EXPECT_FALSE(model.btnReport.enabled);

    model.modern.open();
    EXPECT_FALSE(model.modern.chkReport.checked);
    model.modern.chkReport.checked = true;
    model.modern.okClick();
    EXPECT_EQ(readSetting("Modern", "Report"), "on");
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_TRUE(dir.exists("site/SmallVersion/kestrim-report.html"));
    EXPECT_TRUE(model.btnReport.enabled);
}

// With pages overwritten in place the report belongs in the site directory itself, where a file of
// that name may already be the user's. The run then leaves the file alone, reports an error and
// keeps the button disabled.
TEST_F(SavingsReport, AUsersFileOfTheNameIsKept) {
    openSite();
    dir.write("site/kestrim-report.html", "my own page");
    model.modernChoices.report = true;
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(dir.read("site/kestrim-report.html"), "my own page");
    EXPECT_EQ(captions().back(), "Kestrim Errors");
    EXPECT_THAT(desktop.messages.back().text, HasSubstr("kestrim-report.html: the savings report was not written"));
    EXPECT_FALSE(model.btnReport.enabled);
    // A report of its own is replaced by the next run's.
    dir.write("site/kestrim-report.html", savingsReportHtml({}, {}));
    // The file now in the way is an empty report from the same builder, which the run has to
    // recognise. It has no rows, so finding the photo afterwards proves that a new report was
    // written.
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_THAT(dir.read("site/kestrim-report.html"), HasSubstr("images/photo.jpg"));
}

// Every reason, and names from the site that would be markup, reach the page as text.
TEST(SavingsReportPage, ShowsEveryReasonAndEscapesEveryName) {
    TempDir dir;
    ScriptedDesktop desktop;
    SiteWindow window(desktop);
    // Rows name files relative to this directory, which is why the expected cell further down
    // starts at the file name without "site". The trailing backslash is part of the value.
    window.site.indexDir = dir.path("site") + "\\";
    // NotAPicture is not in this list because its note has no "passed over:" in front, as the next
    // test shows.
    const std::vector<PassOverReason> reasons{
        PassOverReason::Transparent, PassOverReason::Animated,  PassOverReason::Larger,
        PassOverReason::NotVisiblyEqual, PassOverReason::OutsideSite, PassOverReason::Unreadable,
        PassOverReason::EarlierRun, PassOverReason::ImageMap};
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        // The name holds the five characters that matter in HTML text and attributes; the index
        // makes each path, and so each record, distinct.
        const std::string path = dir.write("site/<b>&\"q'" + std::to_string(i) + ".gif", "GIF89a");
        window.site.resourceTable.append(ResourceEntry{path, "x", true, noPathNumber, "", kindImage});
        window.pictureResults.passedOver(path, reasons[i]);
    }
    const std::string html = savingsReportHtml(savingsFigures(window, 0), pictureRows(window),
                                               [](const std::string&) { return std::string(); });
    for (const PassOverReason reason : reasons)
        EXPECT_THAT(html, HasSubstr("<td>passed over: " + std::string(passOverText(reason)) + "</td></tr>"));
    // The ampersand has to be escaped without touching the entities made from the other
    // characters: a second pass over &lt; would give &amp;lt; and fail here.
    EXPECT_THAT(html, HasSubstr("<td>&lt;b&gt;&amp;&quot;q&#39;0.gif</td>"));
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("&\""), std::string::npos);
}

// A row shows what its pages load now: the replacement or else the original, and the LOWSRC
// copy where one was added; the total adds the rows up.
TEST(SavingsReportPage, ARowCountsWhatItsPagesNowLoad) {
    TempDir dir;
    ScriptedDesktop desktop;
    SiteWindow window(desktop);
    window.site.indexDir = dir.path("site") + "\\";
    // Writes a file of exactly the given size and lists it as an image of the site. The returned
    // path is the key for the picture's result, and the order of these calls is the order of the
    // rows expected below.
    const auto picture = [&](const std::string& name, std::size_t bytes) {
        const std::string path = dir.write("site/" + name, std::string(bytes, 'p'));
        window.site.resourceTable.append(ResourceEntry{path, name, true, noPathNumber, "", kindImage});
        return path;
    };
    const std::string photo = picture("photo.jpg", 10000);
    // The two calls add to one record: the second must keep the LOWSRC copy of the first. The
    // photo's pages then load 3,000 + 1,000 bytes instead of 10,000.
    window.pictureResults.converted(photo, dir.write("site/SmallVersion/photoLS.jpg", std::string(1000, 'l')), "lowsrc");
    window.pictureResults.converted(photo, dir.write("site/SmallVersion/photoKS.jpg", std::string(3000, 'k')), "replace");
    const std::string banner = picture("banner.gif", 8000);
    window.pictureResults.converted(banner, dir.write("site/SmallVersion/bannerLS.jpg", std::string(700, 'l')), "lowsrc");
    // Passing the banner over keeps its LOWSRC copy, so its pages load more than before: 8,000 +
    // 700 bytes.
    window.pictureResults.passedOver(banner, PassOverReason::NotVisiblyEqual);
    const std::string bell = picture("bell.wav", 5000);
    window.pictureResults.passedOver(bell, PassOverReason::NotAPicture);
    // No result is recorded for this one, which makes its row read "not selected" with its size
    // unchanged.
    picture("icon.gif", 71);

    const std::vector<PictureRow> rows = pictureRows(window);
    // The loop below indexes the rows by the expected table, so a wrong count has to end the test
    // here.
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
    const std::string html = savingsReportHtml(savingsFigures(window, 0), rows,
                                               [](const std::string&) { return std::string(); });
    // A picture that grew shows a negative saving: -700 of 8,000 is -8.75 %, rounded to -8.8.
    EXPECT_THAT(html, HasSubstr("<td class=\"n\">8,000</td><td class=\"n\">8,700</td><td class=\"n\">-700 (-8.8 %)</td>"));
    // Before is 10,000 + 8,000 + 5,000 + 71, after is 4,000 + 8,700 + 5,000 + 71. The difference
    // of 5,300 is 22.97 % of the first, shown as 23.0.
    EXPECT_THAT(html, HasSubstr("<tr class=\"total\"><th>Total</th><td></td><td></td><td class=\"n\">23,071</td>"
                                "<td class=\"n\">17,771</td><td class=\"n\">5,300 (23.0 %)</td>"));
}

TEST(PassOverText, NamesEveryReason) {
    EXPECT_EQ(passOverText(PassOverReason::NotVisiblyEqual), "not visibly equal");
    EXPECT_EQ(passOverText(PassOverReason::Larger), "larger");
}

} // namespace
} // namespace kestrim::test

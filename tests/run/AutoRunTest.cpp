#include "tests/run/AutoSite.h"

#include "rewrite/SaveDirCheck.h"
#include "tests/support/ImageFixtures.h"

#include <gmock/gmock.h>

namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AutoRun : public AutoSite {
protected:
    AutoRun() { open(); }

    // The bytes of the files below the save tree, each counted as often as it is named.
    std::int64_t bytesOf(const std::map<std::string, std::string>& out, std::initializer_list<const char*> names) {
        std::int64_t total = 0;
        for (const char* name : names)
            total += static_cast<std::int64_t>(out.at(name).size());
        return total;
    }
};

TEST_F(AutoRun, DefaultOptionsWriteTheWholeSaveTree) {
    EXPECT_THAT(notices(opening.events), ElementsAre("ImageMissing"));
    ASSERT_GT(listing.overCount, 0);
    const RunReport report = run();
    ASSERT_TRUE(report.started);
    EXPECT_TRUE(report.ranToEnd);
    EXPECT_THAT(failureLines(report.record), IsEmpty());

    const auto out = tree("site/SmallVersion");
    const std::string photoTag = "<IMG SRC=\"images/photoKS.jpg\" LOWSRC=\"images/photoLS.jpg\" BORDER=0 HEIGHT=150 "
                                 "WIDTH=200 ALT=\"photoKS.jpg " + altKb("images/photo.jpg") + "k\">";
    EXPECT_EQ(out.at("index.htm"), edited("index.htm", {{"<IMG SRC=\"images/photo.jpg\" BORDER=0>", photoTag}}, 2));
    EXPECT_EQ(out.at("sub/page.htm"),
              edited("sub/page.htm",
                     {{"<IMG SRC=\"../images/photo.jpg\">",
                       "<IMG SRC=\"../images/photoKS.jpg\" LOWSRC=\"../images/photoLS.jpg\" HEIGHT=150 WIDTH=200 "
                       "ALT=\"photoKS.jpg " + altKb("images/photo.jpg") + "k\">"},
                      {"<IMG SRC=local.jpg HEIGHT=1>",
                       "<IMG SRC=localKS.jpg LOWSRC=\"localLS.jpg\" HEIGHT=1 WIDTH=160 ALT=\"localKS.jpg " +
                           altKb("sub/local.jpg") + "k\">"}},
                     4));

    // Converted files at their qualities; everything else copied unchanged.
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 80);
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoLS.jpg")).estimatedQuality, 40);
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/sub/localKS.jpg")).estimatedQuality, 80);
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/sub/localLS.jpg")).estimatedQuality, 40);
    for (const char* same : {"images/trans.gif", "images/anim.gif", "images/map.gif", "images/frame.gif", "Clock.class",
                             "images/photo.jpg", "sub/local.jpg"})
        EXPECT_EQ(out.at(same), originals.at(same)) << same;
    EXPECT_EQ(out.size(), 14u);
    EXPECT_EQ(out.count(outputMarkName), 1u);
    EXPECT_FALSE(dir.exists("outside/SmallVersion"));

    // The original site is untouched but for its backups.
    const auto siteNow = tree("site");
    EXPECT_EQ(siteNow.at("index.bak"), originals.at("index.htm"));
    EXPECT_EQ(siteNow.at("sub/page.bak"), originals.at("sub/page.htm"));
    for (const auto& [name, bytes] : originals)
        EXPECT_EQ(siteNow.at(name), bytes) << name;

    // The picture outside the site is told of by each pass, then the report.
    EXPECT_THAT(notices(caller.events), ElementsAre("OutsideImage", "OutsideImage", "SiteBusted"));
    for (const auto& outside : caller.all<events::OutsideImage>())
        EXPECT_EQ(outside.path, path("outside/far.jpg"));
    // Each converted file is named as it is made, the image map's too (its tag then keeps the
    // original, and the file is taken back).
    std::vector<std::string> savedAs;
    for (const auto& saved : caller.all<events::SavedAs>())
        savedAs.push_back(saved.name.substr(saved.name.rfind('/') + 1));
    EXPECT_THAT(savedAs, ElementsAre("photoLS.jpg", "mapLS.jpg", "photoLS.jpg", "localLS.jpg", "photoKS.jpg",
                                     "photoKS.jpg", "localKS.jpg"));
    EXPECT_EQ(caller.all<events::SavedAs>()[0].name, "images/photoLS.jpg");
    const auto passes = caller.all<events::PassStarted>();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].pass, PassKind::LowSrc);
    EXPECT_EQ(passes[1].pass, PassKind::Replace);
}

// The caller is shown each pass's progress picture by picture (the replacement pass has fewer:
// the first passed over the GIFs a JPEG would spoil), and an empty report once the passes are over.
TEST_F(AutoRun, ProgressCountsThePicturesOfEachPass) {
    ASSERT_TRUE(run().started);
    std::vector<RunProgress> shown = caller.progressShown;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().stage, "");
    EXPECT_EQ(shown.back().total, 0u);
    shown.pop_back();
    // Copying the files the passes left untouched shows as a stage of its own, without a count.
    const auto copying = std::erase_if(shown, [](const RunProgress& r) { return r.stage == "Copying the other files"; });
    EXPECT_GE(copying, 1u);
    std::map<std::string, std::size_t> pictures; // by stage
    for (const RunProgress& report : shown) {
        SCOPED_TRACE(report.stage + " " + std::to_string(report.done));
        EXPECT_EQ(report.done, ++pictures[report.stage]);
        EXPECT_TRUE(site.resourceTable.validSlot(report.slot));
    }
    for (const RunProgress& report : shown)
        EXPECT_EQ(report.total, pictures[report.stage]) << report.stage;
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_LT(pictures["Replacement pass"], pictures["Low resolution pass"]);
    EXPECT_EQ(shown.front().stage, "Low resolution pass");
}

TEST_F(AutoRun, TheReportCountsTheOutputSiteAndNamesOutsideImagesOnce) {
    const std::size_t rows = site.resourceTable.entryCount(), pages = site.pageList.entryCount();
    const RunReport report = run();
    const auto out = tree("site/SmallVersion");
    const std::int64_t total =
        bytesOf(out, {"images/photoKS.jpg", "images/photoLS.jpg", "images/trans.gif", "images/anim.gif",
                      "images/map.gif", "Clock.class", "images/frame.gif", "images/photoKS.jpg", "images/photoLS.jpg",
                      "sub/localKS.jpg", "sub/localLS.jpg", "sub/page.htm", "index.htm"});
    const auto busted = caller.all<events::SiteBusted>();
    ASSERT_EQ(busted.size(), 1u);
    EXPECT_EQ(busted[0].bytes, total);
    EXPECT_EQ(report.outputBytes, total);
    EXPECT_THAT(busted[0].outsideImages, ElementsAre(path("outside/far.jpg")));
    // The site state's tables stay as the opening left them.
    EXPECT_EQ(site.resourceTable.entryCount(), rows);
    EXPECT_EQ(site.pageList.entryCount(), pages);
}

struct SingleOption {
    const char* name;
    bool lowsrc, replace, remove;
    double quality;
};

void PrintTo(const SingleOption& c, std::ostream* out) { *out << c.name; }

class AutoRunOption : public AutoRun, public ::testing::WithParamInterface<SingleOption> {};

TEST_P(AutoRunOption, RunsOnlyWhatIsChosen) {
    const SingleOption& c = GetParam();
    SlimOptions options;
    options.lowsrc = c.lowsrc;
    options.replace = c.replace;
    options.remove = c.remove;
    options.quality = c.quality;
    ASSERT_TRUE(run(options).started);
    const auto out = tree("site/SmallVersion");
    EXPECT_EQ(caller.count<events::SiteBusted>(), c.remove ? 0u : 1u);
    if (c.lowsrc) {
        EXPECT_NE(out.at("index.htm").find("<IMG SRC=\"images/photo.jpg\" LOWSRC=\"images/photoLS.jpg\" BORDER=0 "
                                           "HEIGHT=150 WIDTH=200>"),
                  std::string::npos);
        EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoLS.jpg")).estimatedQuality, 25);
        EXPECT_EQ(out.at("images/photo.jpg"), originals.at("images/photo.jpg"));
        EXPECT_EQ(out.count("images/photoKS.jpg"), 0u);
    }
    if (c.replace) { // at 80 whatever the chosen quality
        EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 80);
        EXPECT_EQ(out.count("images/photoLS.jpg"), 0u);
        EXPECT_EQ(out.count("images/photo.jpg"), 0u);
    }
    if (c.remove) {
        const std::string& index = out.at("index.htm");
        EXPECT_EQ(index.find("<IMG SRC"), std::string::npos);
        EXPECT_EQ(index.find("<APPLET"), std::string::npos);
        EXPECT_NE(index.find("<A HREF=sub/page.htm>sub/page.htm</A><BR>\n"), std::string::npos);
        EXPECT_EQ(out.count("images/photo.jpg"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, AutoRunOption,
                         ::testing::Values(SingleOption{"LowSrcAt50", true, false, false, 50},
                                           SingleOption{"ReplaceAt60", false, true, false, 60},
                                           SingleOption{"Remove", false, false, true, 80}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The rows left selected are what the run converts: an unselected picture keeps its tag.
TEST_F(AutoRun, ConvertsOnlyTheSelectedRows) {
    for (std::size_t i = 0; i < site.resourceTable.slotCount(); ++i)
        site.resourceTable[i].selected = site.resourceTable[i].path == path("site/sub/local.jpg");
    ASSERT_TRUE(run().started);
    EXPECT_TRUE(dir.exists("site/SmallVersion/sub/localKS.jpg"));
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/photoKS.jpg"));
    const std::string page = dir.read("site/SmallVersion/sub/page.htm");
    EXPECT_NE(page.find("<IMG SRC=\"../images/photo.jpg\">"), std::string::npos);
    EXPECT_NE(page.find("SRC=localKS.jpg"), std::string::npos);
}

TEST_F(AutoRun, DrivePathSaveDirectoryMirrorsTheSite) {
    ASSERT_TRUE(run(savedIn(host("out"))).started);
    const auto out = tree("out");
    EXPECT_NE(out.at("index.htm").find("SRC=\"images/photoKS.jpg\""), std::string::npos);
    EXPECT_NE(out.at("sub/page.htm").find("SRC=\"../images/photoKS.jpg\""), std::string::npos);
    EXPECT_TRUE(out.count("images/photoKS.jpg") && out.count("sub/localKS.jpg") && out.count("images/trans.gif"));
    EXPECT_EQ(tree("site").count("SmallVersion/index.htm"), 0u);
}

TEST_F(AutoRun, ASecondRunClearsOldPagesAndKeepsConvertedImages) {
    ASSERT_TRUE(run().started);
    const auto first = tree("site/SmallVersion");
    SlimOptions at50;
    at50.quality = 50; // the low-resolution copies would now be made at 25
    ASSERT_TRUE(run(at50).started);
    const auto second = tree("site/SmallVersion");
    EXPECT_EQ(second.at("images/photoLS.jpg"), first.at("images/photoLS.jpg"));
    EXPECT_EQ(second.at("images/photoKS.jpg"), first.at("images/photoKS.jpg"));
    EXPECT_EQ(second.at("index.htm"), first.at("index.htm")); // rebuilt from a fresh copy, not edited twice
}

class IndexPageOnly : public AutoSite {
protected:
    IndexPageOnly() { open("site/index.htm", CrawlScope::IndexPage); }
};

TEST_F(IndexPageOnly, PagesLeftOutOfTheScanKeepTheirPictures) {
    SlimOptions replaceOnly;
    replaceOnly.lowsrc = false;
    ASSERT_TRUE(run(replaceOnly).started);
    const auto out = tree("site/SmallVersion");
    EXPECT_EQ(out.at("sub/page.htm"), originals.at("sub/page.htm"));
    EXPECT_EQ(out.at("sub/local.jpg"), originals.at("sub/local.jpg"));
    EXPECT_EQ(out.at("images/photo.jpg"), originals.at("images/photo.jpg"));
    EXPECT_EQ(out.count("sub/localKS.jpg"), 0u);
    EXPECT_FALSE(dir.exists("site/SmallVersion/outside"));
}

// Without a crawl the listing counted the linked page by its own size, not its pictures: the
// report counts the same pages of the output, though the save tree holds the linked page's
// pictures too.
TEST_F(IndexPageOnly, TheReportCountsThePagesTheOpeningScanned) {
    const RunReport report = run();
    const auto out = tree("site/SmallVersion");
    ASSERT_EQ(out.count("sub/local.jpg"), 1u);
    std::int64_t total = 0;
    for (const char* file : {"images/photoKS.jpg", "images/photoLS.jpg", "images/trans.gif", "images/anim.gif",
                             "images/map.gif", "Clock.class", "images/frame.gif", "sub/page.htm"})
        total += static_cast<std::int64_t>(out.at(file).size());
    EXPECT_EQ(report.outputBytes, total);
    const auto busted = caller.all<events::SiteBusted>();
    ASSERT_EQ(busted.size(), 1u);
    EXPECT_EQ(busted[0].bytes, total);
}

// The output now holds pages that the opening never scanned; one with an absolute file reference
// must not have the report refuse the whole output site.
TEST_F(IndexPageOnly, AnOutputPageWithAnAbsoluteReferenceCountsByItsSize) {
    dir.write("site/sub/page.htm", originals.at("sub/page.htm") + "<A HREF=\"abs.htm\">abs</A>\n");
    const std::string absolute = "<A HREF=\"file:///C|/elsewhere/x.htm\">x</A><IMG SRC=\"local.jpg\">";
    dir.write("site/sub/abs.htm", absolute);
    open("site/index.htm", CrawlScope::IndexPage);
    ASSERT_TRUE(run().started);
    EXPECT_EQ(dir.read("site/SmallVersion/sub/abs.htm"), absolute);
    ASSERT_FALSE(caller.events.empty());
    EXPECT_EQ(kindOf(caller.events.back()), "SiteBusted");
    EXPECT_EQ(caller.count<events::AbsoluteReferences>(), 0u);
    EXPECT_GT(kilobytes(caller.all<events::SiteBusted>()[0].bytes), 0);
}

// Pages link sounds, scripts and archives as they link pictures: the run leaves them as they are,
// copies them into the output and reports no failure.
TEST_F(AutoRun, LinkedFilesThatAreNoPicturesAreCopiedWithoutAWord) {
    std::string index = originals.at("index.htm");
    index.insert(index.find("</BODY>"), "<A HREF=\"media/bell.wav\">bell</A><SCRIPT SRC=\"srchidx.js\"></SCRIPT>\n");
    dir.write("site/index.htm", index);
    dir.write("site/media/bell.wav", "RIFF" + std::string(3000, '\x01') + "WAVE");
    dir.write("site/srchidx.js", "var words = [" + std::string(3000, ' ') + "];");
    open();
    const RunReport report = run();
    EXPECT_THAT(failureLines(report.record), IsEmpty());
    EXPECT_THAT(notices(caller.events), ElementsAre("OutsideImage", "OutsideImage", "SiteBusted"));
    const auto out = tree("site/SmallVersion");
    EXPECT_EQ(out.at("media/bell.wav"), dir.read("site/media/bell.wav"));
    EXPECT_EQ(out.at("srchidx.js"), dir.read("site/srchidx.js"));
    for (const char* file : {"site/media/bell.wav", "site/srchidx.js"}) {
        const PictureResult* result = report.record.pictures.find(path(file));
        ASSERT_NE(result, nullptr) << file;
        EXPECT_EQ(result->passedOver, PassOverReason::NotAPicture) << file;
    }
}

} // namespace
} // namespace kestrim::test

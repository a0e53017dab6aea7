#include "tests/run/WalkFixture.h"

#include "platform/RunLock.h"
#include "rewrite/SaveDirCheck.h"
#include "tests/support/ImageFixtures.h"
#include "tests/ui/main/SiteFixture.h"

#include <gmock/gmock.h>

// What a manual walk leaves in the output: the pages that show a saved picture, the files of the
// user's own it keeps, earlier output it replaces, and a complete site however the walk ends.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Saved = ManualWalk::Saved;

class WalkOutput : public WalkFixture {
protected:
    // Marks the save tree as an earlier output of the open site.
    void markSaveTree() {
        RecordedEvents quiet;
        RunRecord earlier;
        RunContext context{site, files, quiet, outputPlacement(OutputChoice{}, site.indexDir), earlier};
        ASSERT_EQ(markSaveDir(context), std::nullopt);
    }
    int quality(const std::string& relative) const { return readJpegFacts(host(relative)).estimatedQuality; }
};

TEST_F(WalkOutput, APictureSavedOnOnePageIsShownByEveryPage) {
    photo("site/images/photo.jpg");
    dir.write("site/sub/page.htm", "<IMG SRC=\"../images/photo.jpg\">");
    openPage("<IMG SRC=\"images/photo.jpg\"><A HREF=\"sub/page.htm\">sub</A>");
    markSaveTree(); // the earlier run's output
    auto walk = begin();
    ASSERT_EQ(save(*walk, 50), Saved::Saved);
    // The same picture on the second page, passed with Next: that page shows the converted file too.
    ASSERT_TRUE(next(*walk));
    EXPECT_EQ(walk->currentPath(), path("site/images/photo.jpg"));
    EXPECT_FALSE(next(*walk));
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"), HasSubstr("SRC=\"images/photoKS.jpg\""));
    EXPECT_THAT(dir.read("site/SmallVersion/sub/page.htm"), HasSubstr("SRC=\"../images/photoKS.jpg\""));
    EXPECT_EQ(quality("site/SmallVersion/images/photoKS.jpg"), 50);
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/photo.jpg"));
    EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusted"));
}

TEST_F(WalkOutput, AUsersFileOfTheNewNameIsKeptAndTheSaveTakesTheNextName) {
    photo("site/photo.jpg");
    dir.write("site/photoKS.jpg", makeJpeg({.width = 20, .height = 10}));
    const std::string user = dir.read("site/photoKS.jpg");
    openPage("<IMG SRC=photo.jpg>");
    auto walk = begin(walkOverwriting());
    EXPECT_EQ(save(*walk), Saved::Saved);
    EXPECT_FALSE(next(*walk));
    EXPECT_EQ(dir.read("site/photoKS.jpg"), user);
    EXPECT_THAT(dir.read("site/index.htm"), HasSubstr("SRC=photoKS-1.jpg"));
    EXPECT_EQ(readJpegFacts(host("site/photoKS-1.jpg")).width, readJpegFacts(host("site/photo.jpg")).width);
}

TEST_F(WalkOutput, OverwriteModeLeavesAPageWithoutBackupAndRecordsIt) {
    photo("site/photo.jpg");
    dir.write("site/index.bak", "taken");
    for (int n = 1; n <= 99; ++n)
        dir.write("site/index.bak." + std::to_string(n), "taken");
    openPage("<IMG SRC=photo.jpg>");
    const std::string page = dir.read("site/index.htm");
    auto walk = begin(walkOverwriting());
    save(*walk);
    EXPECT_FALSE(walk->imageSaved());
    EXPECT_FALSE(next(*walk));
    EXPECT_EQ(dir.read("site/index.htm"), page);
    EXPECT_FALSE(dir.exists("site/photoKS.jpg"));
    EXPECT_THAT(failureLines(record),
                ElementsAre(host("site/index.htm") + ": no backup could be made, so the page was not rewritten"));
}

TEST_F(WalkOutput, OverwriteModeSavesBesideTheOriginal) {
    photo("site/images/photo.jpg");
    openPage("<IMG SRC=\"images/photo.jpg\">");
    auto walk = begin(walkOverwriting());
    EXPECT_EQ(save(*walk), Saved::Saved);
    EXPECT_FALSE(next(*walk));
    EXPECT_EQ(quality("site/images/photoKS.jpg"), 80);
    EXPECT_THAT(dir.read("site/index.htm"), HasSubstr("SRC=\"images/photoKS.jpg\""));
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusted"));
}

TEST_F(WalkOutput, AWalkLeavesTheEarlierOutputAsItWasUntilItRewritesAPage) {
    photo("site/images/photo.jpg");
    photo("site/images/other.jpg", 95, 160);
    dir.write("site/sub/page.htm", "<IMG SRC=\"../images/other.jpg\">");
    openPage("<IMG SRC=\"images/photo.jpg\"><A HREF=\"sub/page.htm\">sub</A>");
    auto walk = begin();
    save(*walk);
    ASSERT_TRUE(next(*walk));
    save(*walk);
    ASSERT_FALSE(next(*walk));
    walk.reset();
    const auto earlier = tree("site/SmallVersion");
    ASSERT_THAT(earlier.at("index.htm"), HasSubstr("images/photoKS.jpg"));
    ASSERT_THAT(earlier.at("sub/page.htm"), HasSubstr("../images/otherKS.jpg"));

    // Until the walk edits a page, a walk that is killed leaves the earlier site as it was.
    walk = start();
    ASSERT_NE(walk, nullptr);
    auto started = tree("site/SmallVersion");
    started.erase(platform::runLockName); // the walk holds the save directory
    EXPECT_EQ(started.size(), earlier.size());
    for (const char* page : {"index.htm", "sub/page.htm"}) {
        ASSERT_EQ(started.count(page), 1u) << page;
        EXPECT_EQ(started.at(page), earlier.at(page)) << page;
    }
    ASSERT_TRUE(walk->moveToNext());
    ASSERT_TRUE(next(*walk)); // the photo, passed unconverted
    EXPECT_EQ(save(*walk, 50), Saved::Saved); // its page is edited from the page itself, not the earlier edit
    EXPECT_THAT(notices(caller.events), IsEmpty());
    auto out = tree("site/SmallVersion");
    EXPECT_EQ(out.at("index.htm"), earlier.at("index.htm"));
    EXPECT_THAT(out.at("sub/page.htm"), HasSubstr("<IMG SRC=\"../images/otherKS.jpg\" HEIGHT=120 WIDTH=160 ALT="));
    EXPECT_EQ(quality("site/SmallVersion/images/otherKS.jpg"), 50);

    // At the walk's end the pages it did not edit are their pages' own again.
    EXPECT_FALSE(next(*walk));
    EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusted"));
    out = tree("site/SmallVersion");
    EXPECT_EQ(out.at("index.htm"), dir.read("site/index.htm"));
    EXPECT_EQ(out.at("images/photo.jpg"), dir.read("site/images/photo.jpg"));
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
}

// The window ends a walk early in many ways (Exit, Open, Clear, another run, a new walk): each
// places the rest as Next would, completes the output, and lets the lock go with the walk.
TEST_F(WalkOutput, AWalkLeftEarlyLeavesACompleteSite) {
    photo("site/images/photo.jpg");
    photo("site/images/banner.jpg", 95, 120);
    photo("site/images/other.jpg", 95, 160);
    dir.write("site/sub/page.htm", "<IMG SRC=\"../images/other.jpg\"><A HREF=\"../index.htm\">home</A>");
    openPage("<IMG SRC=\"images/photo.jpg\"><IMG SRC=\"images/banner.jpg\"><A HREF=\"sub/page.htm\">sub</A>");
    auto walk = begin();
    ASSERT_EQ(save(*walk), Saved::Saved);
    walk->placeRest();
    walk->placeOutput(false);
    walk.reset();
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    EXPECT_THAT(notices(caller.events), IsEmpty()); // no report
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
    const auto out = tree("site/SmallVersion");
    ASSERT_EQ(out.count("index.htm"), 1u);
    ASSERT_EQ(out.count("sub/page.htm"), 1u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("SRC=\"images/photoKS.jpg\""));
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=\"images/banner.jpg\">"));
    EXPECT_EQ(out.at("sub/page.htm"), dir.read("site/sub/page.htm"));
    for (const char* same : {"images/banner.jpg", "images/other.jpg"})
        EXPECT_EQ(out.at(same), dir.read(std::string("site/") + same)) << same;
    EXPECT_EQ(out.count("images/photo.jpg"), 0u);
}

TEST_F(WalkOutput, AnEarlierRunsFileGivesWayToTheQualityChosenNow) {
    photo("site/images/photo.jpg");
    photo("site/images/other.jpg", 95, 160);
    openPage("<IMG SRC=\"images/photo.jpg\"><IMG SRC=\"images/other.jpg\">");
    auto walk = begin();
    for (int image = 0; image < 2; ++image) {
        save(*walk, 50);
        next(*walk);
    }
    walk.reset();
    ASSERT_EQ(quality("site/SmallVersion/images/photoKS.jpg"), 50);
    ASSERT_EQ(quality("site/SmallVersion/images/otherKS.jpg"), 50);

    walk = begin();
    EXPECT_EQ(save(*walk), Saved::Saved); // at 80%
    EXPECT_EQ(quality("site/SmallVersion/images/photoKS.jpg"), 80);
    EXPECT_TRUE(walk->imageSaved());
    // Passed without a save: the pages keep the original, not the earlier run's file.
    ASSERT_TRUE(next(*walk));
    EXPECT_FALSE(next(*walk));
    EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusted"));
    const std::string page = dir.read("site/SmallVersion/index.htm");
    EXPECT_THAT(page, HasSubstr("<IMG SRC=\"images/photoKS.jpg\" HEIGHT=150 WIDTH=200 ALT="));
    EXPECT_THAT(page, HasSubstr("<IMG SRC=\"images/other.jpg\">"));
    EXPECT_EQ(dir.read("site/SmallVersion/images/other.jpg"), dir.read("site/images/other.jpg"));
}

struct OwnFileCase {
    const char* name;
    bool overwrite;
    const char* ownFile; // where the converted file would go
    const char* page;    // the output page
    const char* saved;   // where the image goes instead
};

void PrintTo(const OwnFileCase& c, std::ostream* out) { *out << c.name; }

class OwnFileAtThePlace : public WalkOutput, public ::testing::WithParamInterface<OwnFileCase> {};

TEST_P(OwnFileAtThePlace, IsKeptAndToldOfByEveryWalk) {
    const OwnFileCase& c = GetParam();
    photo("site/images/photo.jpg");
    dir.write(c.ownFile, "a picture of the user's own");
    openPage("<IMG SRC=\"images/photo.jpg\">");
    WalkOptions options;
    options.output.overwrite = c.overwrite;
    // The second walk finds the save directory marked as this site's output by the first, and its
    // own numbered file, which it replaces.
    // (Overwrite mode has rewritten the page itself after the first walk.)
    for (int walkNumber = 1; walkNumber <= (c.overwrite ? 1 : 2); ++walkNumber) {
        SCOPED_TRACE(walkNumber);
        auto walk = begin(options);
        EXPECT_EQ(save(*walk), Saved::Saved);
        ASSERT_THAT(notices(caller.events), ElementsAre("UsersFileKept"));
        const auto kept = caller.all<events::UsersFileKept>()[0];
        EXPECT_EQ(kept.kept, path(c.ownFile));
        EXPECT_EQ(kept.target, path(c.saved));
        EXPECT_TRUE(walk->imageSaved());
        EXPECT_FALSE(next(*walk));
        EXPECT_EQ(dir.read(c.ownFile), "a picture of the user's own");
        EXPECT_THAT(dir.read(c.page), HasSubstr("images/photoKS-1.jpg"));
        EXPECT_FALSE(dir.exists(c.overwrite ? "site/images/photoKS-2.jpg" : "site/SmallVersion/images/photoKS-2.jpg"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnFileAtThePlace,
                         ::testing::Values(OwnFileCase{"SaveTree", false, "site/images/photoKS.jpg",
                                                       "site/SmallVersion/index.htm",
                                                       "site/SmallVersion/images/photoKS-1.jpg"},
                                           OwnFileCase{"Overwrite", true, "site/images/photoKS.jpg", "site/index.htm",
                                                       "site/images/photoKS-1.jpg"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace kestrim::test

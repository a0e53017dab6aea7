/*
 * Runs the conversion in overwrite mode on the automatic run's site and compares the files on disk
 * with `originals`, the contents from before the run. The fixture opens the site on construction,
 * so a test can run at once; the test that rewrites site files itself opens it again before each
 * run.
 */
#include "tests/run/AutoSite.h"

#include "rewrite/Backups.h"

#include <gmock/gmock.h>

// Runs that overwrite the original pages, each after its backup.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;

class OverwriteRun : public AutoSite {
protected:
    OverwriteRun() { open(); }
};

TEST_F(OverwriteRun, RewritesPagesInPlaceAfterTheirBackups) {
    ASSERT_TRUE(run(overwriting()).started);
    const auto siteNow = tree("site");
    EXPECT_EQ(siteNow.at("index.bak"), originals.at("index.htm"));
    EXPECT_NE(siteNow.at("index.htm").find("<IMG SRC=\"images/photoKS.jpg\" LOWSRC=\"images/photoLS.jpg\""),
              std::string::npos);
    EXPECT_NE(siteNow.at("sub/page.htm").find("SRC=localKS.jpg LOWSRC=\"localLS.jpg\""), std::string::npos);
    EXPECT_TRUE(siteNow.count("images/photoKS.jpg") && siteNow.count("sub/localLS.jpg"));
    EXPECT_EQ(siteNow.at("images/photo.jpg"), originals.at("images/photo.jpg"));
    // Converted files go beside the original pictures, so no separate output tree appears, and
    // nothing is written outside the site directory.
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_FALSE(dir.exists("outside/far.bak"));
    EXPECT_FALSE(dir.exists("outside/farKS.jpg"));
}

TEST_F(OverwriteRun, TwiceKeepsTheOriginalPagesInBackups) {
    ASSERT_TRUE(run(overwriting()).started);
    const std::string firstRun = dir.read("site/index.htm");
    // Were the two equal, the last check could not tell a backup of the rewritten page from one of
    // the original.
    ASSERT_NE(firstRun, originals.at("index.htm"));
    ASSERT_TRUE(run(overwriting()).started);
    SlimOptions none = overwriting();
    none.lowsrc = none.replace = false;
    EXPECT_FALSE(run(none).started); // a refused start backs up too

    EXPECT_EQ(dir.read("site/index.bak"), originals.at("index.htm"));
    EXPECT_EQ(dir.read("site/sub/page.bak"), originals.at("sub/page.htm"));
    // The name index.bak was taken, so the second run's backup went to the first numbered name.
    EXPECT_EQ(dir.read("site/index.bak.1"), firstRun);
}

TEST_F(OverwriteRun, LeavesAPageWithoutBackupAsItIsAndRecordsIt) {
    for (const bool removal : {false, true}) {
        SCOPED_TRACE(removal ? "removal" : "conversion");
        dir.write("site/sub/page.htm", originals.at("sub/page.htm"));
        // With page.bak and every numbered name occupied, the backup of this one page must fail
        // while index.htm still gets its own.
        dir.write("site/sub/page.bak", "taken");
        for (int n = 1; n <= maxNumberedBackups; ++n)
            dir.write("site/sub/page.bak." + std::to_string(n), "taken");
        open();
        SlimOptions options = overwriting();
        options.remove = removal;
        const RunReport report = run(options);
        ASSERT_TRUE(report.started);

        EXPECT_EQ(dir.read("site/sub/page.htm"), originals.at("sub/page.htm"));
        EXPECT_NE(dir.read("site/index.htm"), originals.at("index.htm"));
        EXPECT_EQ(dir.read("site/index.bak"), originals.at("index.htm"));
        EXPECT_THAT(failureLines(report.record),
                    ElementsAre(host("site/sub/page.htm") + ": no backup could be made, so the page was not rewritten"));
        // The removal pass needs the original page again: left converted, it would differ from the
        // original even if removal did nothing.
        dir.write("site/index.htm", originals.at("index.htm"));
    }
}

} // namespace
} // namespace kestrim::test

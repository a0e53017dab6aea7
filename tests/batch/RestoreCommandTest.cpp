/*
 * Checks what restore writes back, deletes and prints, and which exit status it ends with, on a
 * site of two pages that show the same picture. Three of the tests first slim the site over itself
 * twice, which leaves two generations of backups for each page, and then compare the restored
 * pages with the very text the fixture wrote. The cases run from a full restore through a page
 * edited since and a site without backups to a page that can't be written.
 */
#include "batch/Commands.h"

#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

// kestrim-batch restore after real overwrite runs of the command itself.
namespace kestrim::batch {
namespace {

using ::testing::HasSubstr;

class RestoreCommand : public ::testing::Test {
  protected:
    RestoreCommand() {
        dir.write("site/index.htm", indexPage);
        dir.write("site/more.htm", morePage);
        test::writeJpeg(dir.hostPath("site/big.jpg"), {.width = 400, .height = 300, .quality = 98});
    }

    // Clears both streams first, so the exact comparisons below see the output of the latest run
    // only.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "kestrim-batch");
        out.str("");
        err.str("");
        return runBatch(args, out, err);
    }
    // After the second run index.bak still holds the page as first written and index.bak.1 a later
    // state, which is what lets a test tell the oldest backup from the newest. A failed ASSERT_EQ
    // leaves only this helper, not the test that called it.
    void overwriteTwice() {
        for (int n = 0; n < 2; ++n)
            ASSERT_EQ(run({"slim", "--all", "--overwrite", "--mark-size", "1", index()}), exitDone);
    }
    std::string index() const { return dir.hostPath("site/index.htm"); }
    // Names are relative to site and keep the order of the tree, which matters because ElementsAre
    // compares order as well as content.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& [name, bytes] : dir.tree("site"))
            found.push_back(name);
        return found;
    }

    const std::string indexPage = "<IMG SRC=\"big.jpg\"><A HREF=\"more.htm\">more</A>";
    const std::string morePage = "<IMG SRC=\"big.jpg\">";
    test::TempDir dir;
    std::ostringstream out, err;
};

TEST_F(RestoreCommand, PutsTheOldestBackupsBackAndSaysWhat) {
    overwriteTwice();
    ASSERT_EQ(run({"restore", index()}), exitDone) << err.str();
    // The whole text is fixed, order included: restored pages come first, then the pictures the
    // overwrite runs added, and the .kestrim-output file last.
    EXPECT_EQ(out.str(), "Restored " + index() +
                             " from index.bak\n"
                             "Restored " +
                             dir.hostPath("site/more.htm") +
                             " from more.bak\n"
                             "Removed " +
                             dir.hostPath("site/bigKS.jpg") +
                             "\n"
                             "Removed " +
                             dir.hostPath("site/bigLS.jpg") +
                             "\n"
                             "Removed " +
                             dir.hostPath("site/.kestrim-output") + "\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(dir.read("site/index.htm"), indexPage);
    EXPECT_EQ(dir.read("site/more.htm"), morePage);
    // The backups stay after a restore, both generations of them, and so does the original
    // picture; only what the runs had added is gone.
    EXPECT_THAT(names(), ::testing::ElementsAre("big.jpg", "index.bak", "index.bak.1", "index.htm",
                                                "more.bak", "more.bak.1", "more.htm"));
}

TEST_F(RestoreCommand, SkipsAPageChangedAfterTheRunUnlessForced) {
    overwriteTwice();
    // Added to the page as the last run left it, so the page no longer matches that run's output.
    const std::string changed = dir.read("site/more.htm") + "<P>mine";
    dir.write("site/more.htm", changed);
    // One skipped page is enough for the failure status, although index.htm was restored.
    EXPECT_EQ(run({"restore", index()}), exitFailures);
    EXPECT_EQ(out.str(), "Restored " + index() + " from index.bak\n");
    EXPECT_EQ(err.str(),
              "kestrim-batch: skipped: " + dir.hostPath("site/more.htm") +
                  ": the page was changed after the last run (--force restores it all the same)\n");
    EXPECT_EQ(dir.read("site/more.htm"), changed);
    EXPECT_TRUE(dir.exists("site/bigKS.jpg")); // the skipped page still shows it

    // A second restore works because the first one left the backups in place.
    ASSERT_EQ(run({"restore", "--force", index()}), exitDone);
    EXPECT_EQ(dir.read("site/more.htm"), morePage);
    EXPECT_FALSE(dir.exists("site/bigKS.jpg"));
}

TEST_F(RestoreCommand, NothingToRestoreEndsWithStatusOne) {
    // The fixture only writes the site and never slims it, so there is no backup to find.
    EXPECT_EQ(run({"restore", index()}), exitStopped);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Kestrim Restore Originals: No page of this site has a backup to restore.\n");
    // A start page that doesn't exist ends with the same status.
    EXPECT_EQ(run({"restore", dir.hostPath("site/none.htm")}), exitStopped);
}

TEST_F(RestoreCommand, APageThatCannotBeWrittenEndsWithStatusThree) {
    overwriteTwice();
    namespace fs = std::filesystem;
    fs::remove(dir.hostPath("site/more.htm"));
    fs::create_directory(dir.hostPath("site/more.htm")); // no file can be written at the name
    // With --force a changed page is no longer skipped, so what is reported here is the failed
    // write itself.
    EXPECT_EQ(run({"restore", "--force", index()}), exitFailures);
    EXPECT_THAT(err.str(), HasSubstr("kestrim-batch: failed: " + dir.hostPath("site/more.htm") +
                                     ": the page could not be written\n"));
    // The failure on one page doesn't keep the other from being restored.
    EXPECT_EQ(dir.read("site/index.htm"), indexPage);
}

} // namespace
} // namespace kestrim::batch

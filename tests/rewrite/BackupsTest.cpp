/*
 * Runs the backup step on small sites in a temporary directory and checks which files exist
 * afterwards and what they hold. The step takes its pages from the site's list and reports
 * problems in the run's record, which later decides where, or whether, a page may be written.
 * Backups pile up under numbered names: name.bak first, then name.bak.1 and so on, and no existing
 * file is overwritten.
 */
#include "rewrite/Backups.h"

#include "platform/PathCompare.h"
#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

namespace kestrim::test {
namespace {

class BackupsTest : public ::testing::Test, public SiteFixture {};

TEST(BackupName, ReplacesTheExtensionOfTheFileName) {
    EXPECT_EQ(backupName("C:\\site\\index.htm"), "C:\\site\\index.bak");
    EXPECT_EQ(backupName("C:\\site\\page.old.html"), "C:\\site\\page.old.bak");
    EXPECT_EQ(backupName("C:\\site\\README"), "C:\\site\\README.bak");
    // The dots in the folder name must not be taken for an extension; a file without one simply
    // gets .bak added.
    EXPECT_EQ(backupName("C:\\www.example.com\\README"), "C:\\www.example.com\\README.bak");
}

TEST_F(BackupsTest, EveryPageGetsItsOwnBackup) {
    write("site/index.htm", "index");
    write("site/sub/p.htm", "p");
    site.appendPage(at("site/sub/p.htm"));
    site.appendPage(at("site/index.htm")); // linked back: the same page, the same backup
    // A page that does not exist and one with a web address are skipped without counting as
    // failures.
    site.appendPage(at("site/missing.htm"));
    site.appendPage("http://example.com/x.htm");

    makeBackups(run);
    EXPECT_EQ(read("site/index.bak"), "index");
    EXPECT_EQ(read("site/sub/p.bak"), "p");
    EXPECT_FALSE(exists("site/index.htm.bak"));
    EXPECT_FALSE(exists("site/index.bak.1"));
    EXPECT_FALSE(exists("site/missing.bak"));
    EXPECT_TRUE(record.failures.empty());
}

TEST_F(BackupsTest, ABackupThatDiffersIsNeverReplaced) {
    write("site/index.htm", "original");
    write("site/index.bak", "older backup");
    makeBackups(run);
    EXPECT_EQ(read("site/index.bak"), "older backup");
    EXPECT_EQ(read("site/index.bak.1"), "original");

    makeBackups(run); // a backup equal to the page is left as it is
    EXPECT_FALSE(exists("site/index.bak.2"));

    // The changed page equals neither existing backup, and number 2 is taken by a directory, so
    // the copy goes to number 3.
    write("site/index.htm", "slimmed");
    dir.makeDir("site/index.bak.2"); // a name taken by anything is not free
    makeBackups(run);
    EXPECT_EQ(read("site/index.bak"), "older backup");
    EXPECT_EQ(read("site/index.bak.1"), "original");
    EXPECT_EQ(read("site/index.bak.3"), "slimmed");
    EXPECT_TRUE(record.failures.empty());
}

TEST_F(BackupsTest, APageWithoutABackupIsLeftAsItIsInOverwriteMode) {
    write("site/index.htm", "index");
    write("site/p.htm", "p");
    site.appendPage(at("site/p.htm"));
    write("site/p.bak", "taken");
    // Uses up p.bak and every number up to the limit, so no name is left for this page.
    for (int n = 1; n <= maxNumberedBackups; ++n)
        write("site/p.bak." + std::to_string(n), "taken");
    useOverwrite();

    makeBackups(run);
    ASSERT_EQ(record.failures.size(), 1u);
    EXPECT_EQ(record.failures[0].path, at("site/p.htm"));
    EXPECT_EQ(record.failures[0].reason, "no backup could be made, so the page was not rewritten");
    EXPECT_EQ(record.pagesWithoutBackup, std::set<std::string>{platform::pathKey(at("site/p.htm"))});
    // An empty output path means the page must not be written. The page whose backup worked still
    // gets its own path in overwrite mode.
    EXPECT_EQ(outputPagePath(run.placement, record.pagesWithoutBackup, at("site/p.htm")), "");
    EXPECT_EQ(outputPagePath(run.placement, record.pagesWithoutBackup, at("site/index.htm")), at("site/index.htm"));
}

TEST_F(BackupsTest, PagesSharingABackupNameKeepBothBackups) {
    write("site/index.htm", "short name");
    write("site/index.html", "long name");
    write("site/index.html.htm", "odd name");
    site.appendPage(at("site/index.html"));
    site.appendPage(at("site/index.html.htm"));

    makeBackups(run);
    EXPECT_EQ(read("site/index.bak"), "short name");
    EXPECT_EQ(read("site/index.bak.1"), "long name");
    // Just the last extension is replaced, so index.html.htm becomes index.html.bak and does not
    // compete for index.bak.
    EXPECT_EQ(read("site/index.html.bak"), "odd name");
}

TEST_F(BackupsTest, ABackupNeverTakesTheNameOfTheSitesOwnFiles) {
    write("site/index.htm", "index");
    write("site/notes.htm.bak", "notes"); // its own backup name
    write("site/draft.htm.htm", "draft");
    write("site/draft.htm.bak", "draft"); // a page of the site with the same bytes
    write("site/photo.htm", "photo");
    write("site/photo.bak", "photo"); // a file a page links to
    site.appendPage(at("site/notes.htm.bak"));
    site.appendPage(at("site/draft.htm.htm"));
    site.appendPage(at("site/draft.htm.bak"));
    site.appendPage(at("site/photo.htm"));
    addEntry("site/photo.bak", "photo.bak", "site/photo.htm");

    makeBackups(run);
    // The first three rows are the backups, pushed to number 1; the last three are the site's own
    // files, unchanged. Equal bytes do not make a site file count as a backup.
    struct Case {
        const char* file;
        const char* holds;
    } const cases[] = {
        {"site/notes.htm.bak.1", "notes"}, {"site/draft.htm.bak.1", "draft"}, {"site/photo.bak.1", "photo"},
        {"site/notes.htm.bak", "notes"},   {"site/draft.htm.bak", "draft"},   {"site/photo.bak", "photo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(read(c.file), c.holds);
    }
    EXPECT_TRUE(record.failures.empty());
}

TEST_F(BackupsTest, PagesOutsideTheIndexDirectoryAreLeftAlone) {
    write("site/index.htm", "index");
    write("other/p.htm", "outside");
    // Names the same outside page in two spellings; the one that begins with site/ must not pass
    // as inside.
    site.appendPage(at("site/../other/p.htm"));
    site.appendPage(at("other/p.htm"));
    makeBackups(run);
    EXPECT_FALSE(exists("other/p.bak"));
    EXPECT_TRUE(exists("site/index.bak"));
}

} // namespace
} // namespace kestrim::test

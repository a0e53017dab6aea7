/*
 * Checks the listing of backups and the restoring of originals against real files in a temporary
 * tree. The fixture lays out two pages that share one converted picture, with their backups and
 * the run's record; a test then alters the disk, calls findBackups or restoreOriginals and
 * compares what is left. Both calls get just the disk and the index file, so what they report has
 * to come from the files themselves. The record ties these steps together: a page whose bytes
 * neither it nor a backup holds counts as changed, and a test that rewrites a page must record
 * again unless it wants that refusal.
 */
#include "rewrite/Restore.h"

#include "imaging/ModernStamp.h"
#include "platform/RunLock.h"
#include "rewrite/OverwriteRecord.h"
#include "rewrite/SaveDirCheck.h"
#include "tests/rewrite/SiteFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

// Restore Originals on sites that an overwrite run is made to have left: each page's original as
// its backup, the page rewritten to show the run's files, and the run's record.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

const std::string indexOriginal =
    "<IMG SRC=\"images/photo.jpg\"><IMG SRC=\"images/logo.gif\"><A HREF=\"pages/more.htm\">more</A>";
// Names converted files in three different places: photoKS.jpg in SRC, photoLS.jpg in LOWSRC and
// logoKS.webp in a srcset. Restoring this page therefore has to tidy up after each of these forms.
// logo.gif is still shown here, so it is an original and must survive.
const std::string indexSlimmed =
    "<IMG SRC=\"images/photoKS.jpg\" LOWSRC=\"images/photoLS.jpg\">"
    "<picture><source srcset=\"images/logoKS.webp\"><IMG SRC=\"images/logo.gif\"></picture>"
    "<A HREF=\"pages/more.htm\">more</A>";
const std::string moreOriginal = "<IMG SRC=\"../images/photo.jpg\">";
// Shows the same photoKS.jpg as the index page does. That shared file lets a test restore one page
// and see that the picture stays for the other.
const std::string moreSlimmed = "<IMG SRC=\"../images/photoKS.jpg\">";

std::string webpWithXmp() {
    // The length 16 is needed because the header holds zero bytes: without it the string would end
    // after "RIFF" and the \x20, five bytes in, and the file would not begin as a WebP. The packet
    // appended after it marks the file as this program's own.
    return std::string("RIFF\x20\0\0\0WEBPVP8X", 16) + std::string(imaging::kestrimXmp);
}

class RestoreTest : public ::testing::Test, public SiteFixture {
  protected:
    // SiteFixture is a base class, so the temporary tree and the site exist before this body
    // writes into them. The pages must be on disk before recordOverwrittenPages() runs, since the
    // record vouches for the contents it finds then; recorded earlier, both pages would later
    // count as changed.
    RestoreTest() {
        write("site/images/photo.jpg", "the photo");
        write("site/images/logo.gif", "GIF89a the logo");
        writeStamped("site/images/photoKS.jpg");
        writeStamped("site/images/photoLS.jpg");
        write("site/images/logoKS.webp", webpWithXmp());
        overwritten("index.htm", indexOriginal, indexSlimmed);
        overwritten("pages/more.htm", moreOriginal, moreSlimmed);
        site.appendPage(at("site/pages/more.htm")); // as the overwrite run's opening found it
        useOverwrite();
        recordOverwrittenPages(run);
    }

    // The page below site/ as an overwrite run leaves it: the original in its backup, the page slimmed.
    void overwritten(const std::string& page, const std::string& original, const std::string& slimmed) {
        // Replaces the extension, not the whole name: pages/more.htm gives pages/more.bak. Further
        // backups of the same page carry a number after that, as in more.bak.1.
        const std::string bak = page.substr(0, page.rfind('.')) + ".bak";
        write("site/" + bak, original);
        write("site/" + page, slimmed);
    }

    // Chooses the unnumbered .bak, which is the first copy in the list. overChanges is left unset,
    // so a page changed after the run is refused unless the test sets it.
    RestoreChoice oldest(const std::string& page) const {
        return {at("site/" + page), at("site/" + page.substr(0, page.rfind('.')) + ".bak")};
    }
    // Passes neither the run nor the fixture's page list, so a test can't influence a restore by
    // changing those; it has to change the files.
    RestoreOutcome restore(const std::vector<RestoreChoice>& choices) {
        return restoreOriginals(disk, site.indexFile, choices);
    }
    std::vector<std::string> paths(const std::vector<std::string>& relatives) const {
        std::vector<std::string> out;
        for (const auto& relative : relatives)
            out.push_back(at("site/" + relative));
        return out;
    }
    // Relative to the temporary directory, as read() and write() want it. The record has the same
    // file name as the mark of a save directory, so code that finds such a file must look at its
    // first line to know which of the two it is.
    std::string recordFile() const { return std::string("site/") + outputMarkName; }
};

// The numbering has holes on purpose: .bak.2 is a link and .bak.4 a folder, and neither may end
// the search or enter the list. The index page yields .bak, .bak.1 and .bak.3, while the other
// page yields .bak and .bak.2.
TEST_F(RestoreTest, ListsTheNumberedBackupsOldestFirstAndPassesOverWhatIsNoBackup) {
    write("site/index.bak.1", "first run");
    write("site/index.bak.3", "third"); // a gap: .bak.2 was taken when the run came
    std::filesystem::create_symlink(dir.hostPath("site/index.bak.1"), dir.hostPath("site/index.bak.2"));
    std::filesystem::create_directory(dir.hostPath("site/index.bak.4")); // a folder is no copy either
    // A file of the site at a backup name is the site's, never a copy to restore.
    write("site/pages/more.bak.1", "notes of the site");
    // This link is what makes more.bak.1 a file of the site. Without it the name alone would let
    // it pass for a backup, and the other page would list three copies.
    write("site/index.htm", indexSlimmed + "<A HREF=\"pages/more.bak.1\">notes</A>");
    write("site/pages/more.bak.2", "second run");

    const auto found = findBackups(disk, site.indexFile);
    // Asserted, not expected, because the lines below index into the list and would read past its
    // end if a page were absent.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].page, at("site/index.htm"));
    std::vector<std::string> copies;
    for (const BackupCopy& copy : found[0].copies)
        copies.push_back(copy.path);
    EXPECT_EQ(copies, paths({"index.bak", "index.bak.1", "index.bak.3"}));
    EXPECT_EQ(found[0].copies[0].bytes, indexOriginal.size());
    EXPECT_GT(found[0].copies[0].modifiedNs, 0);
    ASSERT_EQ(found[1].copies.size(), 2u);
    EXPECT_EQ(found[1].copies[1].path, at("site/pages/more.bak.2"));
}

TEST_F(RestoreTest, APageIsChangedWhenNeitherTheRecordNorABackupHoldsWhatItHolds) {
    // Lists the backups afresh on each call, so every step below is judged by what the disk holds
    // at that moment. The first value is for index.htm, the second for pages/more.htm.
    const auto changed = [&] {
        std::vector<bool> out;
        for (const PageBackups& page : findBackups(disk, site.indexFile))
            out.push_back(page.changedAfterRun);
        return out;
    };
    EXPECT_THAT(changed(), ElementsAre(false, false));
    write("site/pages/more.htm", moreSlimmed + " "); // one blank added by hand
    EXPECT_THAT(changed(), ElementsAre(false, true));
    write("site/pages/more.bak.1", moreSlimmed + " "); // kept by a backup: restoring loses nothing
    EXPECT_THAT(changed(), ElementsAre(false, false));
    std::filesystem::remove(dir.hostPath("site/pages/more.bak.1"));
    std::filesystem::remove(dir.hostPath("site/pages/more.htm")); // nothing to lose either
    EXPECT_THAT(changed(), ElementsAre(false, false));
    // A record that names another site (as in a copy of the site) tells nothing of this one.
    const std::string kept = read(recordFile());
    // Swaps the first line and keeps the rest, so the entries for the pages still fit and the
    // site's name alone makes the record void. The index page then has nothing to vouch for its
    // slimmed text and turns to true; the other page was deleted above, has nothing to lose and
    // stays false.
    write(recordFile(),
          "Kestrim overwrote the pages of the site 0123456789abcdef" + kept.substr(kept.find('\n')));
    EXPECT_THAT(changed(), ElementsAre(true, false));
    std::filesystem::remove(dir.hostPath(recordFile()));
    EXPECT_THAT(changed(), ElementsAre(true, false));
}

TEST_F(RestoreTest, EveryOriginalComesBackAndTheRunsFilesGo) {
    // No page shows this file, so it can't be found through the pages' text. It goes because it
    // carries the stamp and its name is a numbered conversion of photo.jpg, which lies beside it.
    write("site/images/photoKS-1.jpg", withKestrimStamp("an older run's")); // unshown, numbered
    const RestoreOutcome outcome = restore({oldest("index.htm"), oldest("pages/more.htm")});
    EXPECT_FALSE(outcome.siteBusy);
    EXPECT_EQ(outcome.restored.size(), 2u);
    EXPECT_TRUE(outcome.notRestored.empty());
    EXPECT_TRUE(outcome.notRemoved.empty());
    EXPECT_EQ(read("site/index.htm"), indexOriginal);
    EXPECT_EQ(read("site/pages/more.htm"), moreOriginal);
    EXPECT_THAT(outcome.removed,
                UnorderedElementsAre(at("site/images/photoKS.jpg"), at("site/images/photoKS-1.jpg"),
                                     at("site/images/photoLS.jpg"), at("site/images/logoKS.webp"),
                                     at(recordFile())));
    // Compares the whole tree, so a leftover lock or temporary file would fail the test too. The
    // backups are still there, which lets a user choose another copy later.
    EXPECT_EQ(files(),
              (std::set<std::string>{"site/images/logo.gif", "site/images/photo.jpg", "site/index.bak",
                                     "site/index.htm", "site/pages/more.bak", "site/pages/more.htm"}));
}

// Restoring goes in two steps here. After the index page alone, photoLS.jpg and logoKS.webp are
// shown by no page and go, but pages/more.htm still needs photoKS.jpg. The second restore frees
// that file, and with no overwritten page left the record goes as well.
TEST_F(RestoreTest, AFileThatAPageNotRestoredStillShowsIsKept) {
    const RestoreOutcome outcome = restore({oldest("index.htm")});
    EXPECT_EQ(read("site/index.htm"), indexOriginal);
    EXPECT_THAT(outcome.removed,
                UnorderedElementsAre(at("site/images/photoLS.jpg"), at("site/images/logoKS.webp")));
    EXPECT_TRUE(exists("site/images/photoKS.jpg"));
    // The record stays for the page that is still as the run left it, and forgets the restored one.
    EXPECT_THAT(findBackups(disk, site.indexFile)[1].changedAfterRun, false);
    EXPECT_EQ(read(recordFile()).find("index.htm"), std::string::npos);

    EXPECT_THAT(restore({oldest("pages/more.htm")}).removed,
                UnorderedElementsAre(at("site/images/photoKS.jpg"), at(recordFile())));
}

// Each file kept here fails one condition for removal while meeting others: userKS.jpg and
// logoKS.avif lie beside their picture but lack the program's mark, otherKS.jpg is stamped but has
// no other.jpg beside it, and userLS.jpg is a link to a stamped file.
TEST_F(RestoreTest, NeverRemovesAFileWithoutTheProgramsStampNorALinkNorASaveDirectorysFile) {
    write("site/images/user.jpg", "the user's photo");
    write("site/images/userKS.jpg", "the user's own file of a converted name");
    write("site/images/logoKS.avif", "an AVIF file without the program's packet");
    write("site/images/otherKS.jpg", withKestrimStamp("stamped, but beside no picture of its name"));
    writeStamped("elsewhere/far.jpg");
    std::filesystem::create_symlink(dir.hostPath("elsewhere/far.jpg"),
                                    dir.hostPath("site/images/userLS.jpg"));
    // A save tree inside the site, shown by a page of the site: its files are its own pages'.
    write("site/SmallVersion/.kestrim-output", "Kestrim output of the site 0123456789abcdef\n");
    write("site/SmallVersion/images/photo.jpg", "the photo");
    writeStamped("site/SmallVersion/images/photoKS.jpg");
    // The link makes the save tree's photo.jpg a file that a page of the site refers to, with a
    // stamped photoKS.jpg beside it. Its place in a marked save directory is then the reason left
    // for keeping it.
    overwritten("pages/more.htm", moreOriginal + "<A HREF=\"../SmallVersion/images/photo.jpg\">",
                moreSlimmed + "<A HREF=\"../SmallVersion/images/photo.jpg\">");
    // Records again because more.htm has just been rewritten. Against the old record it would
    // count as changed and be refused, and the tidying would not be tested with both pages
    // restored.
    recordOverwrittenPages(run);

    const RestoreOutcome outcome = restore({oldest("index.htm"), oldest("pages/more.htm")});
    ASSERT_EQ(outcome.restored.size(), 2u);
    for (const char* kept :
         {"images/userKS.jpg", "images/logoKS.avif", "images/otherKS.jpg", "SmallVersion/images/photoKS.jpg"})
        EXPECT_TRUE(exists(std::string("site/") + kept)) << kept;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.hostPath("site/images/userLS.jpg")));
    EXPECT_TRUE(exists("elsewhere/far.jpg"));
    // Shows that the tidying did run; if nothing were removed at all, the checks above would pass
    // without proving anything.
    EXPECT_FALSE(exists("site/images/photoKS.jpg"));
}

TEST_F(RestoreTest, APageChangedAfterTheRunIsRestoredOnlyWhenTheUserAgrees) {
    write("site/index.htm", indexSlimmed + "<P>Added after the run");
    const RestoreOutcome refused = restore({oldest("index.htm")});
    EXPECT_TRUE(refused.restored.empty());
    ASSERT_EQ(refused.notRestored.size(), 1u);
    EXPECT_EQ(refused.notRestored[0].path, at("site/index.htm"));
    EXPECT_EQ(refused.notRestored[0].reason, changedAfterRunReason);
    EXPECT_TRUE(refused.removed.empty()); // nothing restored, nothing tidied
    EXPECT_EQ(read("site/index.htm"), indexSlimmed + "<P>Added after the run");

    RestoreChoice agreed = oldest("index.htm");
    agreed.overChanges = true;
    EXPECT_EQ(restore({agreed}).restored.size(), 1u);
    EXPECT_EQ(read("site/index.htm"), indexOriginal);
    EXPECT_EQ(read("site/index.bak"), indexOriginal); // the backups are kept
}

// Each choice sets overChanges, so a refusal can't be put down to a changed page. The pairs are a
// copy outside the site, another page's backup, the page as its own copy, a picture in place of a
// page, and a page outside the site.
TEST_F(RestoreTest, RestoresOnlyAPageOfTheSiteFromOneOfItsBackups) {
    write("outside.htm", "not the site's");
    const std::vector<RestoreChoice> wrong = {
        {at("site/index.htm"), at("outside.htm"), true},
        {at("site/index.htm"), at("site/pages/more.bak"), true},
        {at("site/index.htm"), at("site/index.htm"), true},
        {at("site/images/photo.jpg"), at("site/index.bak"), true},
        {at("outside.htm"), at("site/index.bak"), true},
    };
    for (const RestoreChoice& choice : wrong) {
        const RestoreOutcome outcome = restore({choice});
        EXPECT_TRUE(outcome.restored.empty()) << choice.page << " from " << choice.copy;
        ASSERT_EQ(outcome.notRestored.size(), 1u);
        EXPECT_EQ(outcome.notRestored[0].reason, "the chosen copy is no backup of the page");
    }
    EXPECT_EQ(read("site/index.htm"), indexSlimmed);
    EXPECT_EQ(read("outside.htm"), "not the site's");
    EXPECT_EQ(read("site/images/photo.jpg"), "the photo");
}

// An opening refuses a page with file:// addresses; an overwrite run of the index page alone may
// still have rewritten the pages that lead to it, and a restore puts those back.
TEST_F(RestoreTest, APageThatAnOpeningWouldRefuseIsRestoredToo) {
    overwritten("pages/more.htm", moreOriginal + "<A HREF=\"file:///C|/elsewhere.htm\">",
                moreSlimmed + "<A HREF=\"file:///C|/elsewhere.htm\">");
    // The rewritten page needs a new record, or the restore would refuse it as changed before the
    // file address could matter.
    recordOverwrittenPages(run);
    EXPECT_EQ(restore({oldest("index.htm"), oldest("pages/more.htm")}).restored.size(), 2u);
    EXPECT_EQ(read("site/pages/more.htm"), moreOriginal + "<A HREF=\"file:///C|/elsewhere.htm\">");
    EXPECT_FALSE(exists("site/images/photoKS.jpg"));
}

TEST_F(RestoreTest, DoesNothingWhileAnotherRunHoldsTheSite) {
    std::unique_ptr<platform::RunLock> held;
    // Takes the lock that a restore needs itself. The busy answer must come before any page is
    // touched, so the index page still holds its slimmed text; once held is reset the same choice
    // succeeds, and no lock file is left behind.
    ASSERT_EQ(platform::RunLock::take(site.indexDir, held), platform::RunLock::Outcome::Taken);
    const RestoreOutcome outcome = restore({oldest("index.htm")});
    EXPECT_TRUE(outcome.siteBusy);
    EXPECT_TRUE(outcome.restored.empty());
    EXPECT_EQ(read("site/index.htm"), indexSlimmed);
    held.reset();
    EXPECT_EQ(restore({oldest("index.htm")}).restored.size(), 1u);
    EXPECT_FALSE(exists(std::string("site/") + platform::runLockName));
}

TEST_F(RestoreTest, TheRecordLeavesAnotherKindOfMarkAlone) {
    // The index directory is another site's save directory: its mark is no record of this site.
    const std::string foreign = "Kestrim output of the site 0123456789abcdef\n";
    write(recordFile(), foreign);
    // The constructor has already recorded this run, so the foreign text replaces a valid record.
    // Recording again must neither overwrite that mark nor report a failure.
    recordOverwrittenPages(run);
    EXPECT_EQ(read(recordFile()), foreign);
    EXPECT_TRUE(findBackups(disk, site.indexFile)[0].changedAfterRun);
    std::vector<RestoreChoice> choices = {oldest("index.htm"), oldest("pages/more.htm")};
    // With no usable record both slimmed pages count as changed, since their backups hold just the
    // originals. Without this agreement neither would be restored.
    for (RestoreChoice& choice : choices)
        choice.overChanges = true;
    EXPECT_EQ(restore(choices).restored.size(), 2u);
    EXPECT_EQ(read(recordFile()), foreign);
    EXPECT_TRUE(record.failures.empty());
}

} // namespace
} // namespace kestrim::test

/*
 * Overwrites a small site twice in each of three modes, or one page through a manual walk, then
 * looks up the backups and restores from the oldest copy. oldestCopies turns what findBackups
 * returns into the choices that restoreOriginals takes. isBackup separates the backups from the
 * rest of the tree before that is compared with the originals.
 */
#include "rewrite/Restore.h"

#include "tests/run/AutoSite.h"
#include "tests/run/WalkFixture.h"

#include <gmock/gmock.h>

// Restore Originals after real overwrite runs and walks: the site's own files come back byte for
// byte, and only the backups are left beside them.
namespace kestrim::test {
namespace {

using ::testing::IsEmpty;

// A name counts when its last ".bak" ends it, or when only digits follow after one skipped
// character. In "index.bak" the match is at 5, and 5 + 4 is the length, 9; in "index.bak.2" the
// digit search starts at 10, past the second dot.
bool isBackup(const std::string& name) {
    const std::size_t bak = name.rfind(".bak");
    return bak != std::string::npos &&
           (bak + 4 == name.size() || name.find_first_not_of("0123456789", bak + 5) == std::string::npos);
}

// The oldest copy of every page with backups, as the restore window chooses by default.
std::vector<RestoreChoice> oldestCopies(const std::vector<PageBackups>& pages) {
    // front() needs at least one copy in each entry, and relies on the list running from oldest to
    // newest.
    std::vector<RestoreChoice> choices;
    for (const PageBackups& page : pages)
        choices.push_back({page.page, page.copies.front().path});
    return choices;
}

struct RunCase {
    const char* name;
    bool nextFormats = false;
    bool remove = false;
};

class RestoreAfterRuns : public AutoSite, public ::testing::WithParamInterface<RunCase> {
  protected:
    SlimOptions options() const {
        SlimOptions chosen = overwriting();
        chosen.modern.webp = chosen.modern.avif = GetParam().nextFormats;
        chosen.remove = GetParam().remove;
        if (chosen.remove)
            chosen.lowsrc = chosen.replace = false;
        return chosen;
    }
};

TEST_P(RestoreAfterRuns, BringsBackEveryOriginalAfterTwoRunsAndKeepsTheBackups) {
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        // The first run rewrites the pages on disk, so the second needs a fresh scan to work on
        // what is there now.
        open();
        ASSERT_TRUE(run(options()).started) << "run " << runNumber;
    }
    ASSERT_NE(tree("site"), originals);
    open();
    const std::vector<PageBackups> pages = findBackups(files, site.indexFile);
    ASSERT_EQ(pages.size(), 2u);
    for (const PageBackups& page : pages) {
        EXPECT_FALSE(page.changedAfterRun) << page.page;
        EXPECT_EQ(page.copies.size(), 2u) << page.page; // the original, and the first run's page
    }

    const RestoreOutcome outcome = restoreOriginals(files, site.indexFile, oldestCopies(pages));
    EXPECT_EQ(outcome.restored.size(), 2u);
    EXPECT_THAT(failureLines(RunRecord{outcome.notRestored}), IsEmpty());
    EXPECT_THAT(failureLines(RunRecord{outcome.notRemoved}), IsEmpty());
    auto restored = tree("site");
    std::map<std::string, std::string> backups;
    // erase returns the entry after the one taken out, so the iterator is advanced by hand only
    // past entries that stay.
    for (auto it = restored.begin(); it != restored.end();)
        if (isBackup(it->first)) {
            backups.insert(*it);
            it = restored.erase(it);
        } else {
            ++it;
        }
    // With the backups lifted out, names and bytes must both match, so a converted picture left
    // behind would fail here too.
    EXPECT_EQ(restored, originals);
    EXPECT_EQ(backups.at("index.bak"), originals.at("index.htm"));
    EXPECT_EQ(backups.at("sub/page.bak"), originals.at("sub/page.htm"));
    // Two pages with two copies each make 4.
    EXPECT_EQ(backups.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Modes, RestoreAfterRuns,
                         ::testing::Values(RunCase{"Replace"}, RunCase{"NextFormats", true},
                                           RunCase{"Removal", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

class RestoreAfterWalk : public WalkFixture {};

TEST_F(RestoreAfterWalk, APageTheWalkOverwroteCountsAsTheRunLeftIt) {
    photo("site/images/photo.jpg");
    const std::string original = "<IMG SRC=\"images/photo.jpg\">";
    openPage(original);
    auto walk = begin(walkOverwriting());
    ASSERT_EQ(save(*walk), ManualWalk::Saved::Saved);
    EXPECT_FALSE(next(*walk));
    // The walk is destroyed first, so the backups are looked up with the walk over.
    walk.reset();

    const std::vector<PageBackups> pages = findBackups(files, site.indexFile);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].changedAfterRun);
    EXPECT_EQ(restoreOriginals(files, site.indexFile, oldestCopies(pages)).restored.size(), 1u);
    EXPECT_EQ(dir.read("site/index.htm"), original);
    EXPECT_FALSE(dir.exists("site/images/photoKS.jpg"));
}

} // namespace
} // namespace kestrim::test

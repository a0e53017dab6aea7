/*
 * Starts runs that should be refused, or accepted, and compares the directory trees before and
 * after. Other runs are imitated by holding a RunLock, by writing lock files with a record of
 * temporary files, or by placing an output mark in a directory. The tests also pin the order of
 * the checks: a busy site or a bad save directory is refused before the backups are made, while
 * the choices and the caller's own checks come after them. The fixture opens the site in its
 * constructor, and a test that changes what should be scanned opens it again.
 */
#include "tests/run/AutoSite.h"

#include "platform/RunLock.h"
#include "rewrite/SaveDirCheck.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

// What an automatic run checks before it writes its output, and how it claims the site and the
// save directory for itself.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using events::SaveDirProblem;
using events::StartRefusal;

class RunStart : public AutoSite {
protected:
    RunStart() { open(); }

    // The run did not start and told why, once.
    void expectRefused(const RunReport& report, StartRefusal reason) {
        // run empties the recorder first, so the single refusal belongs to the run just made, even
        // when a test calls this several times in a row.
        EXPECT_FALSE(report.started);
        EXPECT_THAT(notices(caller.events), ElementsAre("StartRefused"));
        const auto refused = caller.all<events::StartRefused>();
        // Keeps refused[0] from being read in an empty list. A failed ASSERT leaves this helper
        // only; the calling test goes on.
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].reason, reason);
    }
};

TEST_F(RunStart, TheChoicesAreCheckedAfterTheBackups) {
    SlimOptions none;
    none.lowsrc = none.replace = false;
    expectRefused(run(none), StartRefusal::NoReplacementOption);
    expectRefused(run(savedIn("")), StartRefusal::SaveDirMissing);
    expectRefused(run(savedIn("E:\\small")), StartRefusal::InvalidSaveDrive);
    // The backup exists although all three runs were refused, which shows that these checks come
    // after it is made.
    EXPECT_EQ(dir.read("site/index.bak"), originals.at("index.htm"));
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
}

// The caller's own checks (the window's compression factor) are asked once, after the backups; a
// refusal is the caller's to tell.
TEST_F(RunStart, TheCallersChecksStopTheRunAfterTheBackups) {
    int asked = 0;
    caller.startChecks = [&] {
        ++asked;
        EXPECT_TRUE(dir.exists("site/index.bak"));
        // false is the caller's refusal: the run ends unstarted and adds no notice of its own.
        return false;
    };
    const RunReport report = run();
    EXPECT_FALSE(report.started);
    EXPECT_EQ(asked, 1);
    EXPECT_THAT(notices(caller.events), ::testing::IsEmpty());
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
}

TEST_F(RunStart, ASecondRunOnTheSiteStopsWhileTheFirstWorks) {
    {
        // Holding the lock stands in for a run at work. The inner block ends its life, so the run
        // after the block finds the site free.
        std::unique_ptr<platform::RunLock> first;
        ASSERT_EQ(platform::RunLock::take(site.indexDir, first), platform::RunLock::Outcome::Taken);
        const RunReport report = run();
        EXPECT_FALSE(report.started);
        EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusy"));
        auto siteNow = tree("site");
        // A count of 1 shows that the refused run left the other holder's lock file in place. With
        // that entry gone the tree must equal the originals, so no backup was made either.
        EXPECT_EQ(siteNow.erase(platform::runLockName), 1u); // the first run's
        EXPECT_TRUE(siteNow == originals);
    }
    EXPECT_TRUE(run().started);
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
}

// Two sites slimmed into one save directory: the second is refused while the first writes there,
// and afterwards too, as the directory's mark names the first.
TEST_F(RunStart, OneSaveDirectoryTakesTheOutputOfOneSite) {
    std::filesystem::copy(host("site"), host("second"), std::filesystem::copy_options::recursive);
    // The changed index makes the two sites differ, so output of the second would show in the
    // final comparison of out.
    dir.write("second/index.htm", originals.at("index.htm") + "<P>The second site</P>\n");
    {
        std::unique_ptr<platform::RunLock> running; // a run of another site, writing into out
        // The directory has to exist before a lock can be put in it, as no run has created out
        // yet.
        dir.makeDir("out");
        ASSERT_EQ(platform::RunLock::take(path("out"), running), platform::RunLock::Outcome::Taken);
        EXPECT_FALSE(run(savedIn(host("out"))).started);
        EXPECT_THAT(notices(caller.events), ElementsAre("SaveDirBusy"));
        // The holder's lock is the one entry allowed in out: the refused run may add neither a
        // mark nor a page.
        EXPECT_THAT(tree("out"), ElementsAre(::testing::Key(platform::runLockName)));
        // The refusal concerns the save directory, yet the site must not stay locked because of
        // it.
        EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    }
    ASSERT_TRUE(run(savedIn(host("out"))).started);
    const auto firstOutput = tree("out");
    EXPECT_EQ(firstOutput.count(outputMarkName), 1u);

    // Moves the fixture to the second site; from here run works on that one, with the same save
    // directory.
    open("second/index.htm");
    ASSERT_EQ(site.indexFile, path("second/index.htm"));
    EXPECT_FALSE(run(savedIn(host("out"))).started);
    const auto refused = caller.all<events::SaveDirRefused>();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].problem, SaveDirProblem::OtherSitesOutput);
    EXPECT_EQ(refused[0].shownDir, host("out"));
    EXPECT_EQ(tree("out"), firstOutput);
}

// A killed run leaves its lock files, each with the record of the temporary files it made below
// its folder (the site's directory, and a save directory outside it).
TEST_F(RunStart, TemporaryFilesOfAKilledRunAreTakenAway) {
    const std::string page = ".kestrim-0123456789ab.tmp", picture = ".kestrim-ba9876543210.tmp";
    dir.write("site/" + page, "half a page");
    dir.write("site/SmallVersion/images/" + picture, "half a picture");
    // The record has one path on each line, relative to the folder that holds the lock file, with
    // forward slashes.
    dir.write(std::string("site/") + platform::runLockName, page + "\nSmallVersion/images/" + picture + "\n");
    dir.write("out/" + page, "half a page");
    dir.write(std::string("out/") + platform::runLockName, page + "\n");
    dir.write("site/draft.kestrim-2024.tmp", "the author's own");
    // The same file name as a recorded one, but in sub, where the record does not place it.
    // Clearing by name alone would delete it.
    dir.write("site/sub/" + page, "named like one, but not in the record");
    open();
    // Saving into out makes the run take both folders, so both leftover lock files and their
    // records are dealt with.
    ASSERT_TRUE(run(savedIn(host("out"))).started);
    EXPECT_FALSE(dir.exists("site/" + page));
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/" + picture));
    EXPECT_FALSE(dir.exists("out/" + page));
    EXPECT_TRUE(dir.exists("site/draft.kestrim-2024.tmp"));
    EXPECT_TRUE(dir.exists("site/sub/" + page));
    EXPECT_FALSE(dir.exists(std::string("out/") + platform::runLockName));
}

struct RefusedSaveDir {
    const char* name;
    // A function and not a string, because the temporary directory is known only once the test
    // runs. It may also create the files and links its case needs.
    std::function<std::string(const TempDir&)> text; // what is given as the save directory
    SaveDirProblem problem;
    const char* shown; // the directory the refusal names, below the temporary directory
};

// GoogleTest calls this to print the parameter; with no printer it would show the raw bytes of the
// struct.
void PrintTo(const RefusedSaveDir& c, std::ostream* out) { *out << c.name; }

class SaveDirectoryCheck : public RunStart, public ::testing::WithParamInterface<RefusedSaveDir> {};

TEST_P(SaveDirectoryCheck, RefusesBeforeAnythingIsWritten) {
    dir.write("other/index.htm", "another site");
    dir.write("site/sub/deeper/more.htm", "a page the crawl does not reach");
    open();
    const auto otherBefore = tree("other");
    // text(dir) is called after open, so the links and folders a case creates are not part of the
    // scanned site.
    const RunReport report = run(savedIn(GetParam().text(dir)));

    EXPECT_FALSE(report.started);
    ASSERT_THAT(notices(caller.events), ElementsAre("SaveDirRefused"));
    const auto refused = caller.all<events::SaveDirRefused>()[0];
    EXPECT_EQ(refused.problem, GetParam().problem);
    // weakly_canonical resolves links and "..", so a case that goes through a link expects the
    // directory behind it to be named. Comparing as paths ignores differences in separators.
    EXPECT_EQ(std::filesystem::path(refused.shownDir), std::filesystem::weakly_canonical(host(GetParam().shown)));
    auto siteNow = tree("site");
    // This page was added by the test and is not among the originals, so it is taken out before
    // the comparison.
    siteNow.erase("sub/deeper/more.htm");
    // Equality also rules out backups and a lock file: unlike the choices, the save directory is
    // checked before the pages are backed up.
    EXPECT_TRUE(siteNow == originals);
    EXPECT_EQ(tree("other"), otherBefore);
    EXPECT_FALSE(dir.exists("escape"));
    // Only the case with a linked mark creates this file. Writing the mark through the link would
    // have replaced its text.
    if (dir.exists("victim")) {
        EXPECT_EQ(dir.read("victim"), "the user's own");
    }
    // Only the case that links to a user's folder creates keys, and its one picture must remain
    // the only file there.
    if (dir.exists("keys")) {
        EXPECT_EQ(dir.tree("keys").size(), 1u);
    }
}

// Passes the text on unchanged, so a relative one is resolved by the run itself, below the index
// directory.
std::function<std::string(const TempDir&)> typed(std::string text) {
    return [text](const TempDir&) { return text; };
}
// Builds the full host path inside the temporary directory when the case runs.
std::function<std::string(const TempDir&)> fullPath(std::string relative) {
    return [relative](const TempDir& d) { return d.hostPath(relative); };
}

// An empty shown stands for the temporary directory itself, the parent of site.
// "SmallVersion/../.." leads there: into SmallVersion, back to site, then up once more.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDirectoryCheck,
    ::testing::Values(RefusedSaveDir{"Dot", typed("."), SaveDirProblem::IndexDirectory, "site"},
                      RefusedSaveDir{"SubAndBack", typed("sub/.."), SaveDirProblem::IndexDirectory, "site"},
                      RefusedSaveDir{"SiteFullPath", fullPath("site"), SaveDirProblem::IndexDirectory, "site"},
                      RefusedSaveDir{"SiteFullPathWithSlash", fullPath("site/"), SaveDirProblem::IndexDirectory,
                                     "site"},
                      RefusedSaveDir{"ClimbsToTheParent", typed("SmallVersion/../.."),
                                     SaveDirProblem::HoldsIndexDirectory, ""},
                      RefusedSaveDir{"ParentFullPath", fullPath("."), SaveDirProblem::HoldsIndexDirectory, ""},
                      RefusedSaveDir{"AnotherSite", fullPath("other"), SaveDirProblem::ForeignPages, "other"},
                      RefusedSaveDir{"AnotherSiteClimbedTo", typed("../other"), SaveDirProblem::ForeignPages, "other"},
                      RefusedSaveDir{"TheSitesOwnSubdirectory", typed("sub"), SaveDirProblem::HoldsSiteFiles,
                                     "site/sub"},
                      RefusedSaveDir{"TheSitesPictures", typed("images"), SaveDirProblem::HoldsSiteFiles,
                                     "site/images"},
                      RefusedSaveDir{"ALinkIntoTheSitesPictures",
                                     [](const TempDir& d) {
                                         // The name looks like a fresh directory, but the link
                                         // leads to the site's pictures, so the answer must be the
                                         // same as for typing "images".
                                         std::filesystem::create_directory_symlink(d.hostPath("site/images"),
                                                                                   d.hostPath("site/SmallVersion"));
                                         return std::string("SmallVersion");
                                     },
                                     SaveDirProblem::HoldsSiteFiles, "site/images"},
                      RefusedSaveDir{"AUsersFolderWithoutPages",
                                     [](const TempDir& d) {
                                         // With no page in the folder the problem is ForeignFiles;
                                         // the folder other, which holds an index page, gives
                                         // ForeignPages.
                                         d.write("pictures/holiday.jpg", "the user's own");
                                         return d.hostPath("pictures");
                                     },
                                     SaveDirProblem::ForeignFiles, "pictures"},
                      RefusedSaveDir{"ALinkToAUsersFolder",
                                     [](const TempDir& d) {
                                         // The picture lies one level down, so looking only at the
                                         // top of the folder for files would miss it.
                                         d.write("keys/images/photo.jpg", "the user's own");
                                         std::filesystem::create_directory_symlink(d.hostPath("keys"),
                                                                                   d.hostPath("site/SmallVersion"));
                                         return std::string("SmallVersion");
                                     },
                                     SaveDirProblem::ForeignFiles, "keys"},
                      RefusedSaveDir{"AMarkThatIsALink",
                                     [](const TempDir& d) {
                                         d.write("victim", "the user's own");
                                         d.makeDir("out");
                                         // A mark normally shows that a directory is Kestrim
                                         // output. Here it is a link to a user's file, and the
                                         // directory is still refused as holding foreign files.
                                         std::filesystem::create_symlink(d.hostPath("victim"),
                                                                         d.hostPath(std::string("out/") + outputMarkName));
                                         return d.hostPath("out");
                                     },
                                     SaveDirProblem::ForeignFiles, "out"},
                      RefusedSaveDir{"LinkToTheSite",
                                     [](const TempDir& d) {
                                         // The link lies outside the site and has another name, so
                                         // comparing path text would not show that it is the index
                                         // directory.
                                         std::filesystem::create_directory_symlink(d.hostPath("site"),
                                                                                   d.hostPath("link"));
                                         return d.hostPath("link");
                                     },
                                     SaveDirProblem::IndexDirectory, "site"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RunStart, NewEmptyAndEarlierOutputDirectoriesAreAccepted) {
    dir.makeDir("empty");
    // The four forms are a name below the index directory, a full path not yet there, a path that
    // climbs to a folder beside the site, and a full path to an existing empty directory.
    for (const std::string& text : {std::string("SmallVersion"), host("out"), std::string("../escape"),
                                    host("empty")}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(run(savedIn(text)).started);
        // The directory now holds pages, and is accepted because they are this site's own output.
        ASSERT_TRUE(run(savedIn(text)).started); // its own earlier output
    }
    EXPECT_TRUE(dir.exists("site/SmallVersion/index.htm"));
    EXPECT_TRUE(dir.exists("out/index.htm"));
    EXPECT_TRUE(dir.exists("escape/index.htm"));
    EXPECT_TRUE(dir.exists("empty/index.htm"));
    // Output goes elsewhere in these runs, so after all eight the originals must still have their
    // bytes.
    for (const auto& [name, bytes] : originals)
        EXPECT_EQ(dir.read("site/" + name), bytes) << name;

    // Another site's output is not this site's, pages or none.
    dir.write(std::string("bare/") + outputMarkName, "Kestrim output of the site 0123456789abcdef\n");
    dir.write("elsewhere/index.htm", "another site's output");
    dir.write(std::string("elsewhere/") + outputMarkName, "Kestrim output of the site 0123456789abcdef\n");
    // bare holds nothing but the mark, elsewhere a page as well. Both give OtherSitesOutput, so
    // the mark decides the answer even where a page alone would give ForeignPages.
    for (const char* other : {"bare", "elsewhere"}) {
        EXPECT_FALSE(run(savedIn(host(other))).started) << other;
        const auto refused = caller.all<events::SaveDirRefused>();
        ASSERT_EQ(refused.size(), 1u) << other;
        EXPECT_EQ(refused[0].problem, SaveDirProblem::OtherSitesOutput) << other;
    }
}

} // namespace
} // namespace kestrim::test

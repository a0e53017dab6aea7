/*
 * Checks which directories a run may write its output into, and how marking one makes it
 * acceptable. A test first sets the placement through the fixture, then asks saveDirRefusal for a
 * verdict and, where it matters, calls markSaveDir and asks again. Order counts: the verdict has
 * to be sought before marking, because marking also succeeds on a directory with foreign pages and
 * turns the refusal into acceptance. Directories that hold the site's own files stay refused even
 * when marked.
 */
#include "rewrite/SaveDirCheck.h"

#include "platform/RunLock.h"
#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace kestrim::test {
namespace {

using events::SaveDirProblem;

// refusal() reads the run's placement when it is called, so each change of placement or disk needs
// a new call. problem() reduces the answer to its reason, with nullopt for an accepted directory,
// so that one comparison covers both outcomes.
class SaveDirCheckTest : public ::testing::Test, public SiteFixture {
protected:
    std::optional<events::SaveDirRefused> refusal() const { return saveDirRefusal(site, disk, run.placement); }
    std::optional<SaveDirProblem> problem() const {
        const auto refused = refusal();
        return refused ? std::optional(refused->problem) : std::nullopt;
    }
};

// Asked only, never run: a mistake here must not write into the root.
TEST_F(SaveDirCheckTest, ARootIsRefusedHoweverItIsNamed) {
    // The relative name climbs more levels than a usual temporary directory has. At the root ".."
    // leads to the root again, so the surplus steps do no harm.
    for (const std::string& text :
         {std::string("/"), std::string("C:\\"), std::string("../../../../../../../../../..")}) {
        useSaveTree(text);
        const auto refused = refusal();
        ASSERT_TRUE(refused) << text;
        EXPECT_EQ(refused->problem, SaveDirProblem::Root) << text;
        EXPECT_EQ(refused->shownDir, "/") << "the root as the system names it";
    }
}

TEST_F(SaveDirCheckTest, ANameThatClimbsOutIsAFullPath) {
    useSaveTree("..\\out");
    EXPECT_EQ(run.placement.mode, PlacementMode::DrivePath);
    EXPECT_EQ(run.placement.saveDir, at("out"));
    EXPECT_FALSE(refusal());
    // The place a name ends at decides, not the ".." in it. SmallVersion/../../site/x climbs to
    // the temporary directory and comes back to site/x, which lies below the index directory, so
    // it is still a save tree.
    useSaveTree("SmallVersion/../Other");
    EXPECT_EQ(run.placement.mode, PlacementMode::SaveTree);
    useSaveTree("SmallVersion/../../site/x");
    EXPECT_EQ(run.placement.mode, PlacementMode::SaveTree);
}

TEST_F(SaveDirCheckTest, TheRefusalShowsTheSaveDirectoryInHostForm) {
    write("site/index.htm", "<P>");
    place(OutputChoice{dir.hostPath("site"), false});
    const auto refused = refusal();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->problem, SaveDirProblem::IndexDirectory);
    // Compared in canonical form because the temporary directory may itself be reached through a
    // link, and then the plain path would differ from the one shown.
    EXPECT_EQ(refused->shownDir, std::filesystem::canonical(dir.hostPath("site")).string());
    // "." is the temporary directory itself, the parent of site/, so output there would surround
    // the index directory instead of replacing it.
    place(OutputChoice{dir.hostPath("."), false});
    EXPECT_EQ(problem(), SaveDirProblem::HoldsIndexDirectory);
}

TEST_F(SaveDirCheckTest, MarkingMakesTheDirectoryThisSitesOutput) {
    write("site/index.htm", "<P>");
    write("site/SmallVersion/index.htm", "left by an earlier run");
    useSaveTree();
    EXPECT_EQ(problem(), SaveDirProblem::ForeignPages);
    EXPECT_EQ(markSaveDir(run), std::nullopt);
    EXPECT_FALSE(refusal());
    EXPECT_FALSE(read(std::string("site/SmallVersion/") + outputMarkName).find(dir.host()) != std::string::npos)
        << "the mark does not show where the site lies";

    // A plain file stands where the directory should be made, so creating it must fail. The reason
    // comes back as the return value, and the run's record stays empty.
    write("elsewhere", "a file where the save directory should be");
    useDrivePath("elsewhere");
    EXPECT_EQ(markSaveDir(run), "the save directory could not be made");
    EXPECT_TRUE(record.failures.empty()) << "the caller records it, with the save directory";
}

// A save directory takes the output only when it does not exist yet, is empty, or is marked as this
// site's output; anything else is the user's or another site's, whose same-named files the output
// would replace. A link is judged by where it leads.
TEST_F(SaveDirCheckTest, OnlyAMissingEmptyOrOwnDirectoryIsAccepted) {
    struct Case {
        const char* name;
        std::function<void(SiteFixture&)> make;
        std::optional<SaveDirProblem> why; // nullopt: accepted
    };
    // Pages and other files get different reasons, and a link is followed before it is judged. A
    // lock file alone still counts as empty, so a run that was killed doesn't block the next one.
    // A mark that is a link is not taken as a mark.
    const std::vector<Case> cases = {
        {"missing", [](SiteFixture&) {}, std::nullopt},
        {"empty", [](SiteFixture& f) { f.dir.makeDir("out"); }, std::nullopt},
        {"left by a killed run", [](SiteFixture& f) { f.write(std::string("out/") + platform::runLockName, ""); },
         std::nullopt},
        {"the user's files, no pages", [](SiteFixture& f) { f.write("out/id_rsa", "a key"); },
         SaveDirProblem::ForeignFiles},
        {"the user's pages", [](SiteFixture& f) { f.write("out/home.htm", "a page"); }, SaveDirProblem::ForeignPages},
        {"a link to the user's folder",
         [](SiteFixture& f) {
             f.write("keys/images/logo.gif", "the user's own logo");
             std::filesystem::create_directory_symlink(f.dir.hostPath("keys"), f.dir.hostPath("out"));
         },
         SaveDirProblem::ForeignFiles},
        {"a link to an empty folder",
         [](SiteFixture& f) {
             f.dir.makeDir("empty");
             std::filesystem::create_directory_symlink(f.dir.hostPath("empty"), f.dir.hostPath("out"));
         },
         std::nullopt},
        {"a link named like the mark",
         [](SiteFixture& f) {
             f.write("victim", "the user's own file");
             f.dir.makeDir("out");
             std::filesystem::create_symlink(f.dir.hostPath("victim"),
                                             f.dir.hostPath(std::string("out/") + outputMarkName));
         },
         SaveDirProblem::ForeignFiles},
        {"another site's output, no pages",
         [](SiteFixture& f) {
             f.write(std::string("out/") + outputMarkName, "Kestrim output of the site 0123456789abcdef\n");
         },
         SaveDirProblem::OtherSitesOutput},
    };
    write("site/index.htm", "<P>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        useDrivePath("out");
        const auto refused = refusal();
        if (c.why) {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->problem, *c.why);
        } else {
            // The message reads refused->problem without a check, which works because it is
            // evaluated just when the expectation fails, and then refused holds a value.
            EXPECT_FALSE(refused) << static_cast<int>(refused->problem);
            EXPECT_EQ(markSaveDir(run), std::nullopt);
            EXPECT_FALSE(refusal()) << "marked as this site's output";
        }
        // Clears out/ so that the next case starts from nothing. remove_all deletes a link and not
        // what it leads to, so keys/ outlives its case and can be checked after the loop.
        std::filesystem::remove_all(dir.hostPath("out"));
    }
    EXPECT_EQ(read("victim"), "the user's own file");
    EXPECT_EQ(read("keys/images/logo.gif"), "the user's own logo");
}

// A save directory that holds a page or a picture of the site, by its name or through a link,
// would have the output written over the files the run reads: the site's own originals.
TEST_F(SaveDirCheckTest, ADirectoryThatHoldsFilesOfTheSiteIsRefused) {
    write("site/index.htm", "<IMG SRC=\"images/logo.gif\">");
    write("site/images/logo.gif", "GIF89a");
    // The picture's row and the page appended below are how the check learns what belongs to the
    // site; the files on disk alone would not tell it. Linked leads to images/, so it must be
    // refused for the same logo.gif.
    addEntry("site/images/logo.gif", "images/logo.gif", "site/index.htm");
    write("site/SmallVersion/pages/p.htm", "a page the site links into its earlier output");
    site.appendPage(at("site/SmallVersion/pages/p.htm"));
    std::filesystem::create_directory_symlink(dir.hostPath("site/images"), dir.hostPath("site/Linked"));
    for (const std::string& text : {std::string("images"), std::string("Linked"), std::string("SmallVersion")}) {
        SCOPED_TRACE(text);
        useSaveTree(text);
        (void)markSaveDir(run); // an earlier output of this site is no exception
        EXPECT_EQ(problem(), SaveDirProblem::HoldsSiteFiles);
    }
    // The counterpart to the loop: with the same site, a directory that does not exist yet is
    // accepted.
    useSaveTree("Other");
    EXPECT_FALSE(refusal());
}

TEST_F(SaveDirCheckTest, OverwriteAndNoOutputHaveNoSaveDirectoryToRefuseOrMark) {
    write("site/index.htm", "<P>");
    // The unary plus turns both lambdas into plain function pointers of one type. Left as lambdas
    // they would have two different types, and the braced list would not compile.
    for (auto setMode : {+[](SiteFixture& f) { f.useOverwrite(); }, +[](SiteFixture& f) { f.useNoOutput(); }}) {
        setMode(*this);
        EXPECT_FALSE(refusal());
        EXPECT_EQ(markSaveDir(run), std::nullopt);
    }
    // Shows that markSaveDir wrote nothing in either mode, neither a mark nor an empty
    // SmallVersion file.
    EXPECT_EQ(files(), std::set<std::string>{"site/index.htm"});
}

} // namespace
} // namespace kestrim::test

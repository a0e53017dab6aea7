/*
 * Checks how the save directory text and the overwrite box of the window decide where an output
 * page goes, and which pages get no output path. The fixture tests work on a site in a temporary
 * tree: a use... helper sets the two controls, then placementMode, resolveSaveDir or
 * outputPagePath is asked for the result. An empty path from outputPagePath means that nothing may
 * be written for that page. The remaining tests cover making directories, telling whether two
 * paths name one file, reading the current slot and two plain path helpers.
 */
#include "rewrite/Placement.h"

#include "platform/PathCompare.h"
#include "rewrite/TreePaths.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrim::test {
namespace {

struct ModeCase {
    const char* name;
    const char* text; // "@out" stands for the host path of <tmp>/out
    bool overwrite;
    PlacementMode mode;
    const char* saveDir; // relative to the temporary directory
};

class PlacementTest : public ::testing::Test, public SiteFixture {};

TEST_F(PlacementTest, ModeAndSaveDirFollowTheControlsInTheirOrder) {
    const ModeCase cases[] = {
        {"plain name", "SmallVersion", false, PlacementMode::SaveTree, "site\\SmallVersion"},
        {"leading backslash dropped", "\\SmallVersion", false, PlacementMode::SaveTree, "site\\SmallVersion"},
        {"full path", "@out", false, PlacementMode::DrivePath, "out"},
        {"full path wins over overwrite", "@out", true, PlacementMode::DrivePath, "out"},
        {"overwrite", "", true, PlacementMode::Overwrite, "site\\"},
        {"overwrite with a plain name", "SmallVersion", true, PlacementMode::Overwrite, "site\\"},
        {"nothing", "", false, PlacementMode::None, "site\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host path of the temporary directory is known only at run time, so the table carries
        // a marker that is swapped for it here.
        window.txtsavedir.text = std::string(c.text) == "@out" ? dir.hostPath("out") : c.text;
        window.chkoverwritehtml.checked = c.overwrite;
        EXPECT_EQ(placementMode(window), c.mode);
        std::string expected = at(c.saveDir);
        // A trailing backslash is cut off before at() and put back afterwards, so "site\" is
        // compared as at("site") plus one backslash, the same form the fixture gives indexDir.
        if (std::string(c.saveDir).back() == '\\')
            expected = at(std::string(c.saveDir).substr(0, std::string(c.saveDir).size() - 1)) + "\\";
        EXPECT_EQ(resolveSaveDir(window), expected);
        // resolveSaveDir also stores its result in the site state, which is why other tests call
        // it as a bare statement.
        EXPECT_EQ(site().saveDir, expected);
    }
}

// The directories are made by whoever writes there, right before the write.
TEST_F(PlacementTest, SaveTreeMirrorsPagesAndCreatesNoDirectory) {
    useSaveTree();
    EXPECT_EQ(outputPagePath(window, at("site/index.htm")), at("site/SmallVersion/index.htm"));
    EXPECT_EQ(outputPagePath(window, at("site/sub/p.htm")), at("site/SmallVersion/sub/p.htm"));
    EXPECT_EQ(saveTreePagePath(window, at("site/sub/deep/q.htm")), at("site/SmallVersion/sub/deep/q.htm"));
    // This has to stand before makeParentDirectory: it shows that asking for output paths left the
    // disk alone.
    EXPECT_FALSE(exists("site/SmallVersion"));
    // The last component is taken as a file name, so the levels down to deep are made and q.htm is
    // not.
    EXPECT_TRUE(makeParentDirectory(at("site/SmallVersion/sub/deep/q.htm")));
    EXPECT_TRUE(exists("site/SmallVersion/sub/deep"));
    EXPECT_FALSE(exists("site/SmallVersion/sub/deep/q.htm"));
}

// A save directory that leads back to the site would have the output written onto the page.
TEST_F(PlacementTest, NoOutputPageIsThePageItself) {
    write("site/index.htm", "page");
    write("site/sub/p.htm", "page p");
    useDrivePath("site");
    EXPECT_EQ(outputPagePath(window, at("site/index.htm")), "");
    EXPECT_EQ(outputPagePath(window, at("site/sub/p.htm")), "");
    // Through this link site/SmallVersion/sub/p.htm is the page site/sub/p.htm itself, although
    // the two paths differ as text. A comparison of names alone would miss it.
    std::filesystem::create_directory_symlink(dir.hostPath("site"), dir.hostPath("site/SmallVersion"));
    useSaveTree();
    EXPECT_EQ(outputPagePath(window, at("site/sub/p.htm")), "");
    EXPECT_EQ(outputPagePath(window, at("site/new.htm")), at("site/SmallVersion/new.htm")) << "no page there yet";
}

TEST_F(PlacementTest, OverwriteEditsThePageItselfAndNoneWritesNothing) {
    useOverwrite();
    EXPECT_EQ(outputPagePath(window, at("site/sub/p.htm")), at("site/sub/p.htm"));
    // useOverwrite left the save directory text empty, so clearing the box leaves neither control
    // set, which is mode None.
    window.chkoverwritehtml.checked = false;
    EXPECT_EQ(outputPagePath(window, at("site/index.htm")), "");
}

TEST_F(PlacementTest, DrivePathKeepsIndexPagesSideBySideAndMirrorsSubdirectories) {
    useDrivePath("out");
    EXPECT_EQ(outputPagePath(window, at("site/index.htm")), at("out/index.htm"));
    EXPECT_EQ(outputPagePath(window, at("site/news.htm")), at("out/news.htm"));
    // Two pages of one name no longer share one output file.
    EXPECT_EQ(outputPagePath(window, at("site/sub/index.htm")), at("out/sub/index.htm"));
    EXPECT_FALSE(exists("out"));
}

TEST_F(PlacementTest, PagesOutsideTheIndexDirectoryGetNoOutputInAnyMode) {
    // Some of these begin with the index directory as text and leave it only once the dots are
    // resolved: site/a/../../p.htm is p.htm beside site.
    const std::string outside[] = {at("other/p.htm"), at("site/../other/p.htm"), at("site/a/../../p.htm"),
                                   at("site/C:/p.htm"), "D:\\p.htm"};
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and the braced list could not be deduced.
    for (auto setMode : {+[](SiteFixture& f) { f.useSaveTree(); }, +[](SiteFixture& f) { f.useDrivePath(); },
                         +[](SiteFixture& f) { f.useOverwrite(); }}) {
        setMode(*this);
        for (const auto& page : outside) {
            SCOPED_TRACE(page);
            EXPECT_EQ(outputPagePath(window, page), "");
        }
    }
    EXPECT_FALSE(exists("other"));
    EXPECT_EQ(files(), std::set<std::string>{});
}

TEST_F(PlacementTest, MakeDirectoryPathCreatesEveryMissingLevel) {
    EXPECT_TRUE(makeDirectoryPath(at("a/b/c") + "\\"));
    EXPECT_TRUE(exists("a/b/c"));
    // A directory that is already there counts as success.
    EXPECT_TRUE(makeDirectoryPath(at("a/b")));
    // A regular file where a level should be makes the call fail.
    write("file", "x");
    EXPECT_FALSE(makeDirectoryPath(at("file/sub")));
}

TEST_F(PlacementTest, MakeDirectoryPathMakesNothingOfAPathTheSystemCannotName) {
    std::string deep = at("deep");
    // The loop adds 20000 characters. The upper levels alone are short enough to be made, so
    // working down from the top until an error came would leave some of them behind.
    for (int level = 0; level < 10000; ++level)
        deep += "\\a";
    EXPECT_FALSE(makeDirectoryPath(deep));
    EXPECT_FALSE(exists("deep")) << "no level of a directory that cannot be made";
}

TEST_F(PlacementTest, SameFileFollowsTheDisksRuleOnLetterCase) {
    write("site/a.jpg", "a");
    write("site/A.jpg", "A");
    dir.makeDir("site/sub");
    EXPECT_TRUE(sameFile(at("site/a.jpg"), at("site/sub/../a.jpg")));
    // Where the disk folds letter case, the second write went to the first file and both names are
    // one file. Taking the expected value from the platform lets the test hold on either kind of
    // disk.
    EXPECT_EQ(sameFile(at("site/a.jpg"), at("site/A.jpg")), platform::pathCompareFolds());
}

TEST_F(PlacementTest, CurrentIndexTakesOnlyAFilledSlot) {
    const std::size_t slot = addEntry("site/a.gif", "a.gif", "site/index.htm");
    EXPECT_EQ(currentIndex(window), slot);
    // The one filled slot is 1, so 0 and 2 are its empty neighbours. The long number does not fit
    // in 64 bits, and the last two are no slot numbers.
    for (const char* tag : {"0", "2", "100000000000000000000000000000", "-1", "x"}) {
        window.lbliIndex.tag = tag;
        EXPECT_FALSE(currentIndex(window)) << tag;
    }
}

TEST(ParentDirectory, DropsTheLastComponent) {
    EXPECT_EQ(parentDirectory("C:\\a\\b"), "C:\\a");
    // Directly below a drive the result is the bare drive, without a backslash.
    EXPECT_EQ(parentDirectory("C:\\a"), "C:");
    EXPECT_EQ(parentDirectory("name"), "");
}

TEST(DriveTypeName, NamesListedDrivesOnly) {
    // Lower case and a trailing backslash still name the same listed drive.
    EXPECT_EQ(driveTypeName("c:"), "fixed");
    EXPECT_EQ(driveTypeName("C:\\"), "fixed");
    EXPECT_EQ(driveTypeName("q:"), "none");
    EXPECT_EQ(driveTypeName(""), "none");
}

} // namespace
} // namespace kestrim::test

/*
 * Checks where output is written. outputPlacement turns the user's text and overwrite flag into a
 * mode with its directories, and outputPagePath then gives a page the same relative place below
 * the save directory, or the page itself in overwrite mode. An empty path means that the page must
 * not be written. Working out a path creates nothing on disk; making the directories is a separate
 * step, tested here too, along with the path helpers and the making of a job.
 */
#include "rewrite/Placement.h"

#include "platform/PathCompare.h"
#include "rewrite/ConversionJob.h"
#include "rewrite/TreePaths.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace kestrim::test {
namespace {

struct ModeCase {
    const char* name;
    const char* text; // "@out" stands for the host path of <tmp>/out
    bool overwrite;
    PlacementMode mode;
    const char* saveDir;    // relative to the temporary directory
    bool writesIntoSaveDir; // outputDirectory names the save directory
};

class PlacementTest : public ::testing::Test, public SiteFixture {};

TEST_F(PlacementTest, ModeAndSaveDirFollowTheChoiceInTheirOrder) {
    // The rows fix the precedence: a full path wins over the overwrite flag, and the flag wins
    // over a plain name, which is then ignored.
    const ModeCase cases[] = {
        {"plain name", "SmallVersion", false, PlacementMode::SaveTree, "site\\SmallVersion", true},
        {"leading backslash dropped", "\\SmallVersion", false, PlacementMode::SaveTree, "site\\SmallVersion", true},
        {"full path", "@out", false, PlacementMode::DrivePath, "out", true},
        {"full path wins over overwrite", "@out", true, PlacementMode::DrivePath, "out", true},
        {"overwrite", "", true, PlacementMode::Overwrite, "site\\", false},
        {"overwrite with a plain name", "SmallVersion", true, PlacementMode::Overwrite, "site\\", false},
        {"nothing", "", false, PlacementMode::None, "site\\", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary directory is known only at run time, so the table cannot hold its path and
        // uses a marker.
        const std::string text = std::string(c.text) == "@out" ? dir.hostPath("out") : c.text;
        const OutputPlacement placement = outputPlacement(OutputChoice{text, c.overwrite}, site.indexDir);
        EXPECT_EQ(placement.mode, c.mode);
        std::string expected = at(c.saveDir);
        // A table entry that ends in a backslash is resolved without it and gets it back
        // afterwards: "site\\" becomes the path of site plus one backslash.
        if (std::string(c.saveDir).back() == '\\')
            expected = at(std::string(c.saveDir).substr(0, std::string(c.saveDir).size() - 1)) + "\\";
        EXPECT_EQ(placement.saveDir, expected);
        EXPECT_EQ(placement.indexDir, site.indexDir);
        // In the Overwrite and None modes saveDir still holds the index directory, while
        // outputDirectory is empty. A caller that wants to know whether a save directory is
        // written to has to ask the function and not look at the field.
        EXPECT_EQ(outputDirectory(placement), c.writesIntoSaveDir ? expected : "");
    }
}

// The directories are made by whoever writes there, right before the write.
TEST_F(PlacementTest, SaveTreeMirrorsPagesAndCreatesNoDirectory) {
    useSaveTree();
    const auto output = [&](const char* page) {
        return outputPagePath(run.placement, record.pagesWithoutBackup, at(page));
    };
    EXPECT_EQ(output("site/index.htm"), at("site/SmallVersion/index.htm"));
    EXPECT_EQ(output("site/sub/p.htm"), at("site/SmallVersion/sub/p.htm"));
    EXPECT_EQ(output("site/sub/deep/q.htm"), at("site/SmallVersion/sub/deep/q.htm"));
    EXPECT_FALSE(exists("site/SmallVersion"));
    // Makes the levels above the last component and leaves the file itself to the writer, as the
    // two checks below show.
    EXPECT_TRUE(makeParentDirectory(disk, at("site/SmallVersion/sub/deep/q.htm")));
    EXPECT_TRUE(exists("site/SmallVersion/sub/deep"));
    EXPECT_FALSE(exists("site/SmallVersion/sub/deep/q.htm"));
}

// A save directory that leads back to the site would have the output written onto the page.
TEST_F(PlacementTest, NoOutputPageIsThePageItself) {
    write("site/index.htm", "page");
    write("site/sub/p.htm", "page p");
    // The lambda captures by reference and reads run.placement when it is called, so it follows
    // each change of mode below.
    const auto output = [&](const char* page) {
        return outputPagePath(run.placement, record.pagesWithoutBackup, at(page));
    };
    // The save directory is now the index directory, so each page would map onto itself.
    useDrivePath("site");
    EXPECT_EQ(output("site/index.htm"), "");
    EXPECT_EQ(output("site/sub/p.htm"), "");
    // With this link site/SmallVersion/sub/p.htm and site/sub/p.htm are one file under two
    // different names. Comparing the paths as text would miss it; the disk has to be asked.
    std::filesystem::create_directory_symlink(dir.hostPath("site"), dir.hostPath("site/SmallVersion"));
    useSaveTree();
    EXPECT_EQ(output("site/sub/p.htm"), "");
    EXPECT_EQ(output("site/new.htm"), at("site/SmallVersion/new.htm")) << "no page there yet";
}

TEST_F(PlacementTest, OverwriteEditsThePageItselfUnlessItHasNoBackupAndNoneWritesNothing) {
    useOverwrite();
    EXPECT_EQ(outputPagePath(run.placement, {}, at("site/sub/p.htm")), at("site/sub/p.htm"));
    // The set holds keys made by pathKey, not plain paths. A page in it has no backup, and editing
    // it in place would lose the original, so it gets no output path.
    EXPECT_EQ(outputPagePath(run.placement, {platform::pathKey(at("site/sub/p.htm"))}, at("site/sub/p.htm")), "");
    useNoOutput();
    EXPECT_EQ(outputPagePath(run.placement, {}, at("site/index.htm")), "");
}

TEST_F(PlacementTest, DrivePathKeepsIndexPagesSideBySideAndMirrorsSubdirectories) {
    useDrivePath("out");
    const auto output = [&](const char* page) {
        return outputPagePath(run.placement, record.pagesWithoutBackup, at(page));
    };
    EXPECT_EQ(output("site/index.htm"), at("out/index.htm"));
    EXPECT_EQ(output("site/news.htm"), at("out/news.htm"));
    // Two pages of one name no longer share one output file.
    EXPECT_EQ(output("site/sub/index.htm"), at("out/sub/index.htm"));
    EXPECT_FALSE(exists("out"));
}

TEST_F(PlacementTest, PagesOutsideTheIndexDirectoryGetNoOutputInAnyMode) {
    // The ways out of the site are a sibling directory, two paths that begin inside the site and
    // climb out through "..", a drive letter in the middle of a path, and another drive.
    const std::string outside[] = {at("other/p.htm"), at("site/../other/p.htm"), at("site/a/../../p.htm"),
                                   at("site/C:/p.htm"), "D:\\p.htm"};
    // The plus sign turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the list in the loop needs one common type.
    for (auto setMode : {+[](SiteFixture& f) { f.useSaveTree(); }, +[](SiteFixture& f) { f.useDrivePath(); },
                         +[](SiteFixture& f) { f.useOverwrite(); }}) {
        setMode(*this);
        for (const auto& page : outside) {
            SCOPED_TRACE(page);
            EXPECT_EQ(outputPagePath(run.placement, record.pagesWithoutBackup, page), "");
        }
    }
    EXPECT_FALSE(exists("other"));
    EXPECT_EQ(files(), std::set<std::string>{});
}

TEST_F(PlacementTest, MakeDirectoryPathCreatesEveryMissingLevel) {
    // A trailing backslash is accepted, and a directory that already exists counts as success. The
    // last call fails because a file stands where a directory level would have to be.
    EXPECT_TRUE(makeDirectoryPath(disk, at("a/b/c") + "\\"));
    EXPECT_TRUE(exists("a/b/c"));
    EXPECT_TRUE(makeDirectoryPath(disk, at("a/b")));
    write("file", "x");
    EXPECT_FALSE(makeDirectoryPath(disk, at("file/sub")));
}

TEST_F(PlacementTest, MakeDirectoryPathMakesNothingOfAPathTheSystemCannotName) {
    std::string deep = at("deep");
    // Adds 10000 times two characters, 20000 in all. Making level after level until the system
    // refuses would leave a long chain of directories behind, so the failure must not leave even
    // the first one.
    for (int level = 0; level < 10000; ++level)
        deep += "\\a";
    EXPECT_FALSE(makeDirectoryPath(disk, deep));
    EXPECT_FALSE(exists("deep")) << "no level of a directory that cannot be made";
}

TEST_F(PlacementTest, SameFileFollowsTheDisksRuleOnLetterCase) {
    // On a disk that ignores letter case the second write lands in the first file. The expected
    // answer below is therefore taken from pathCompareFolds and the test holds on both kinds of
    // disk.
    write("site/a.jpg", "a");
    write("site/A.jpg", "A");
    dir.makeDir("site/sub");
    EXPECT_TRUE(sameFile(at("site/a.jpg"), at("site/sub/../a.jpg")));
    EXPECT_EQ(sameFile(at("site/a.jpg"), at("site/A.jpg")), platform::pathCompareFolds());
}

TEST_F(PlacementTest, AJobIsMadeOnlyForAFilledRow) {
    const std::size_t slot = addEntry("site/a.gif", "a.gif", "site/index.htm");
    const auto job = conversionJob(site, slot, PassKind::LowSrc, 40);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->index, slot);
    EXPECT_EQ(job->entry.path, at("site/a.gif"));
    EXPECT_EQ(job->pass, PassKind::LowSrc);
    EXPECT_EQ(job->quality, 40);
    // Index 0 is not a row, nor is the one after the last. The largest value is tried because a
    // check that adds one to the index would wrap round to 0.
    for (const std::size_t index : {std::size_t{0}, slot + 1, std::numeric_limits<std::size_t>::max()})
        EXPECT_FALSE(conversionJob(site, index, PassKind::Replace, 80)) << index;
}

// The result carries no trailing backslash, even at the root: "C:\\a" gives "C:". On Windows that
// alone means the drive's current directory, so a caller that wants the root has to add the
// backslash. A name without a separator has no parent and gives an empty string.
TEST(ParentDirectory, DropsTheLastComponent) {
    EXPECT_EQ(parentDirectory("C:\\a\\b"), "C:\\a");
    EXPECT_EQ(parentDirectory("C:\\a"), "C:");
    EXPECT_EQ(parentDirectory("name"), "");
}

// The drive is recognised in either letter case and with or without a backslash. An unlisted drive
// and an empty text give the same answer.
TEST(DriveTypeName, NamesListedDrivesOnly) {
    EXPECT_EQ(driveTypeName("c:"), "fixed");
    EXPECT_EQ(driveTypeName("C:\\"), "fixed");
    EXPECT_EQ(driveTypeName("q:"), "none");
    EXPECT_EQ(driveTypeName(""), "none");
}

} // namespace
} // namespace kestrim::test

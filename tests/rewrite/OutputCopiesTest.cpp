/*
 * Checks how files that need no conversion get into the output directory, and how the pages of an
 * earlier run are taken out of it. The tests lay out a small site in a temporary directory, choose
 * an output mode, make the call on run and compare the disk afterwards. The mode has to be chosen
 * before the call, because run carries it. Copies keep their path relative to the index directory,
 * and a source outside that directory is refused.
 */
#include "rewrite/OutputCopies.h"

#include "rewrite/Placement.h"
#include "tests/rewrite/SiteFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrim::test {
namespace {

namespace fs = std::filesystem;

class OutputCopiesTest : public ::testing::Test, public SiteFixture {
protected:
    fs::file_time_type stamp(std::string_view relative) const { return fs::last_write_time(dir.hostPath(relative)); }
    // Sets the time two days back, so that a copy stamped with the current time differs from its
    // source. Without it both files would be written within moments and could carry equal times by
    // chance.
    void backdate(std::string_view relative) const {
        fs::last_write_time(dir.hostPath(relative), fs::file_time_type::clock::now() - std::chrono::hours(48));
    }
};

TEST_F(OutputCopiesTest, CopyIntoSaveTreeMirrorsTheFileAndKeepsItsTime) {
    write("site/images/deep/a.gif", "GIF89a-a");
    write("site/b.gif", "GIF89a-b");
    backdate("site/images/deep/a.gif");
    useSaveTree();

    EXPECT_TRUE(copyIntoSaveTree(run, at("site/images/deep/a.gif")));
    EXPECT_TRUE(copyIntoSaveTree(run, at("site/b.gif")));
    EXPECT_EQ(read("site/SmallVersion/images/deep/a.gif"), "GIF89a-a");
    EXPECT_EQ(read("site/SmallVersion/b.gif"), "GIF89a-b");
    EXPECT_EQ(stamp("site/SmallVersion/images/deep/a.gif"), stamp("site/images/deep/a.gif"));
}

TEST_F(OutputCopiesTest, FilesOutsideTheIndexDirectoryAreNeverCopied) {
    write("other/x.gif", "x");
    write("x.gif", "x");
    useDrivePath("out");
    const auto before = files();
    // The second and third path begin with the site's folder but leave it: from site/a, two steps
    // up end beside site. A check that compares only the beginning of the path would let them
    // through.
    for (const auto& source : {at("other/x.gif"), at("site/../other/x.gif"), at("site/a/../../x.gif")}) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(copyIntoSaveTree(run, source));
    }
    EXPECT_EQ(files(), before);
}

TEST_F(OutputCopiesTest, MissingFilesAndClearedPagesLeaveNoFolderBehind) {
    // Neither the image nor its page is ever written to disk, so the three calls below find
    // nothing to copy or to delete and must not create directories in advance.
    addEntry("site/tmp/x/a.gif", "tmp/x/a.gif", "site/sub/p.htm", ResourceKind::Image, false);
    useSaveTree();
    EXPECT_FALSE(copyIntoSaveTree(run, at("site/tmp/x/a.gif")));
    clearOutputPages(run);
    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_FALSE(exists("site/SmallVersion"));
}

TEST_F(OutputCopiesTest, OverwriteModeLeavesFilesWhereTheyAre) {
    write("site/a.gif", "a");
    useOverwrite();
    // True does not mean that a copy was made: in this mode the file already stands where the
    // output belongs, which counts as success.
    EXPECT_TRUE(copyIntoSaveTree(run, at("site/a.gif")));
    EXPECT_EQ(files(), std::set<std::string>{"site/a.gif"});
}

TEST_F(OutputCopiesTest, UntouchedResourcesAndPagesFollowTheSaveTree) {
    write("site/index.htm", "<a href=sub/p.htm>p</a>");
    write("site/sub/p.htm", "page p");
    write("site/mail.htm", "never listed");
    write("site/big.gif", "big");
    write("site/small.gif", "small");
    write("site/applet.class", "java");
    // The last argument marks a row as converted. It is set for big.gif alone, which is why that
    // file is treated differently by the two passes below.
    addEntry("site/big.gif", "big.gif", "site/index.htm", ResourceKind::Image, true);
    addEntry("site/small.gif", "small.gif", "site/index.htm", ResourceKind::Image, false);
    addEntry("site/applet.class", "applet.class", "site/index.htm", ResourceKind::Applet, false);
    site.appendPage(at("site/sub/p.htm"));
    // These two listed pages are addresses and not files of the site, and the copying has to get
    // past them.
    site.appendPage("mailto:me@example.com");
    site.appendPage("http://example.com/x.htm");
    useSaveTree();
    write("site/SmallVersion/index.htm", "rewritten");

    placeUntouchedFiles(run, PassKind::Replace);
    EXPECT_FALSE(exists("site/SmallVersion/big.gif")) << "a converted image is not copied after a replacement";
    EXPECT_TRUE(exists("site/SmallVersion/small.gif"));
    EXPECT_TRUE(exists("site/SmallVersion/applet.class"));
    EXPECT_EQ(read("site/SmallVersion/index.htm"), "rewritten") << "an output page is never replaced";
    EXPECT_EQ(read("site/SmallVersion/sub/p.htm"), "page p");

    // Same site and same save tree, only the kind of pass differs. The order of the two calls
    // matters: a LowSrc pass run first would leave big.gif in the tree and the check after the
    // Replace pass would fail.
    placeUntouchedFiles(run, PassKind::LowSrc);
    EXPECT_TRUE(exists("site/SmallVersion/big.gif")) << "the page still shows the original beside its LOWSRC";
}

TEST_F(OutputCopiesTest, DrivePathCopiesPagesToTheirMirroredPlace) {
    write("site/index.htm", "index");
    write("site/sub/index.htm", "sub index");
    site.appendPage(at("site/sub/index.htm"));
    useDrivePath("out");
    copyUntouchedPages(run);
    EXPECT_EQ(read("out/index.htm"), "index");
    EXPECT_EQ(read("out/sub/index.htm"), "sub index");
}

TEST_F(OutputCopiesTest, ClearOutputPagesDeletesOnlyEarlierOutput) {
    write("site/index.htm", "original");
    write("site/sub/p.htm", "original p");
    write("site/SmallVersion/index.htm", "old output");
    write("site/SmallVersion/sub/p.htm", "old output p");
    write("site/SmallVersion/aKS.jpg", "kept image");
    // The rows name the pages their images stand on. This is how sub/p.htm becomes known to the
    // site here, as no page is appended.
    addEntry("site/a.gif", "a.gif", "site/index.htm");
    addEntry("site/b.gif", "../b.gif", "site/sub/p.htm");

    // In this mode the output page is the original itself, so clearing must not delete anything.
    useOverwrite();
    clearOutputPages(run);
    EXPECT_EQ(read("site/index.htm"), "original");

    useSaveTree();
    clearOutputPages(run);
    EXPECT_FALSE(exists("site/SmallVersion/index.htm"));
    EXPECT_FALSE(exists("site/SmallVersion/sub/p.htm"));
    EXPECT_TRUE(exists("site/SmallVersion/aKS.jpg"));
    EXPECT_EQ(read("site/index.htm"), "original");

    // A full path that names the index directory itself must not cost the user the pages.
    useDrivePath("site");
    clearOutputPages(run);
    EXPECT_EQ(read("site/index.htm"), "original");
    EXPECT_EQ(read("site/sub/p.htm"), "original p");
}

} // namespace
} // namespace kestrim::test

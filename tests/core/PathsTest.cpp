/*
 * Pins down the helpers that take paths apart, join them and look them up. Splitting and joining
 * names is tested on plain strings, while the lookups go through DiskFiles to real files in a
 * temporary directory. The edge cases matter most here: mixed separators, roots, empty texts,
 * patterns, and directories given where a file is expected.
 */
#include "core/Paths.h"
#include "platform/DiskFiles.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim {
namespace {

// Shared by the tests below that need the disk; it is const, and each test brings its own
// temporary directory.
const platform::DiskFiles disk;

// A forward slash counts only where the text has no backslash at all, and a path ending in its
// separator has an empty name.
TEST(FileNamePart, TakesThePartAfterTheLastSeparator) {
    EXPECT_EQ(fileNamePart("C:\\site\\a.gif"), "a.gif");
    EXPECT_EQ(fileNamePart("C:\\site\\"), "");
    EXPECT_EQ(fileNamePart("a.gif"), "a.gif");
    EXPECT_EQ(fileNamePart("img/sub/a.gif"), "a.gif");
    EXPECT_EQ(fileNamePart("a\\b/c.gif"), "b/c.gif"); // a backslash anywhere wins
    EXPECT_EQ(fileNamePart(""), "");
}

TEST(ExtensionParts, UseTheLastDot) {
    EXPECT_EQ(extensionPart("logo.gif"), "gif");
    EXPECT_EQ(extensionPart("logo."), "");
    EXPECT_EQ(extensionPart("logo"), "");
    EXPECT_EQ(extensionPart("photo.JPEG"), "JPEG");
    EXPECT_EQ(stripExtension("logo."), "logo");
    // The last dot of the whole text counts, even one inside a directory name: with no dot in
    // "logo", the cut falls in "a.b".
    EXPECT_EQ(stripExtension("C:\\a.b\\logo"), "C:\\a");
    EXPECT_EQ(stripExtension("logo"), "logo");
}

TEST(JoinPath, PutsOneBackslashBetween) {
    EXPECT_EQ(joinPath("C:\\site\\", "a.gif"), "C:\\site\\a.gif");
    EXPECT_EQ(joinPath("C:\\site\\", "\\img\\a.gif"), "C:\\site\\img\\a.gif");
    // A name of one backslash and one letter adds nothing here, while the longer "\img\a.gif"
    // above loses just its leading backslash.
    EXPECT_EQ(joinPath("C:\\site\\", "\\a"), "C:\\site\\");
    EXPECT_EQ(joinPath("C:\\site\\", ""), "C:\\site\\");
    EXPECT_EQ(joinPath("C:\\site", "a.gif"), "C:\\site\\a.gif");
    EXPECT_EQ(joinPath("C:\\site", "\\a.gif"), "C:\\site\\a.gif");
    // With no directory there is no separator either, so a relative name stays relative.
    EXPECT_EQ(joinPath("", "a.gif"), "a.gif");
}

TEST(JoinPath, AppendsTheSameJoinToAText) {
    for (const auto& [directory, name] : {std::pair{"C:\\", "a"}, {"C:\\", "\\a"}, {"C:\\", "\\"}, {"", "a"},
                                          {"d", ""}, {"d", "\\a"}, {"d\\", ""}}) {
        // The "x" stands for text already in the buffer, which must not be taken for part of the
        // directory: joining "" and "a" has to give "xa", with no backslash between.
        std::string out = "x";
        appendJoinedPath(out, directory, name);
        EXPECT_EQ(out, "x" + joinPath(directory, name)) << directory << " + " << name;
    }
}

// The colon of a drive letter stays. Where a colon is cut, everything behind it goes too, so
// "host:8080/x" loses its path along with the port.
TEST(StripColonSuffix, CutsAStrayColon) {
    EXPECT_EQ(stripColonSuffix("C:\\a\\b.htm:80"), "C:\\a\\b.htm");
    EXPECT_EQ(stripColonSuffix("C:\\a\\b.htm"), "C:\\a\\b.htm");
    EXPECT_EQ(stripColonSuffix("host:8080/x"), "host");
    EXPECT_EQ(stripColonSuffix("mailto:x"), "mailto:x");
    EXPECT_EQ(stripColonSuffix("plain"), "plain");
}

TEST(DirectoryPart, FollowsTheSeparatorAndListingRules) {
    test::TempDir dir;
    dir.write("site/index.htm", "x");
    dir.makeDir("site/images");
    dir.write("site/images/a.gif", "x");
    const std::string site = dir.path("site");

    EXPECT_EQ(directoryPart(disk, site + "\\index.htm"), site);
    EXPECT_EQ(directoryPart(disk, site + "\\missing.htm"), site);
    // Here the disk decides: a name that exists as a directory is its own directory part, while
    // the missing file above is cut back to its parent.
    EXPECT_EQ(directoryPart(disk, site + "\\images"), site + "\\images");   // an existing directory
    EXPECT_EQ(directoryPart(disk, site + "\\images\\"), site + "\\images"); // trailing separator dropped
    EXPECT_EQ(directoryPart(disk, site + "\\images\\*.gif"), site + "\\images");
    // A drive root keeps its backslash, and a bare "C:" further down is given one.
    EXPECT_EQ(directoryPart(disk, "C:\\index.htm"), "C:\\");
    EXPECT_EQ(directoryPart(disk, "index.htm"), "");
    EXPECT_EQ(directoryPart(disk, "C:"), "C:\\");
    EXPECT_EQ(directoryPart(disk, "img\\a.gif"), "img");
    // fileNamePart prefers the backslash and turns the same text into "b/c.gif", so for mixed
    // separators the two parts overlap and don't join back into the path.
    EXPECT_EQ(directoryPart(disk, "a\\b/c.gif"), "a\\b"); // the forward slash is tried first
}

TEST(FileExists, OpensFilesOnlyAndSparesFloppies) {
    test::TempDir dir;
    const std::string file = dir.write("a.htm", "x");
    dir.makeDir("sub");
    EXPECT_TRUE(fileExists(disk, file));
    EXPECT_FALSE(fileExists(disk, dir.path("sub")));
    EXPECT_FALSE(fileExists(disk, dir.path("*.htm")));
    EXPECT_FALSE(fileExists(disk, dir.path("missing.htm")));
    EXPECT_FALSE(fileExists(disk, ""));
    // Paths on drives A and B, in either letter case, count as existing without a look at the
    // disk.
    EXPECT_TRUE(fileExists(disk, "a:\\floppy.gif"));
    EXPECT_TRUE(fileExists(disk, "B:\\x"));
    EXPECT_EQ(existsWithoutOpening("a:\\floppy.gif"), true);
    EXPECT_EQ(existsWithoutOpening(dir.path("*.htm")), false);
    // The answer has three states: true and false are settled by the path text alone, and nullopt
    // means that the file has to be opened to know.
    EXPECT_EQ(existsWithoutOpening(file), std::nullopt);
}

TEST(ExistsByListing, ListsPatternsAndDirectories) {
    test::TempDir dir;
    dir.write("a.htm", "x");
    EXPECT_TRUE(existsByListing(disk, dir.path("*.htm")));
    // Patterns match without regard to letter case.
    EXPECT_TRUE(existsByListing(disk, dir.path("*.HTM")));
    EXPECT_FALSE(existsByListing(disk, dir.path("*.gif")));
    // A listing finds directories, with or without a trailing backslash, where fileExists says no.
    EXPECT_TRUE(existsByListing(disk, dir.system()));
    EXPECT_TRUE(existsByListing(disk, dir.system() + "\\"));
    EXPECT_FALSE(existsByListing(disk, ""));
}

TEST(ReadWholeFile, GivesBytesOrEmpty) {
    test::TempDir dir;
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a". The zero and the CR LF pair must come back unchanged.
    const std::string bytes("a\0b\r\n", 5);
    EXPECT_EQ(readWholeFile(disk, dir.write("p.htm", bytes)), bytes);
    // A missing file and a directory both read as "", so the result alone can't tell them from an
    // empty file.
    EXPECT_EQ(readWholeFile(disk, dir.path("none.htm")), "");
    EXPECT_EQ(readWholeFile(disk, dir.system()), "");
}

} // namespace
} // namespace kestrim

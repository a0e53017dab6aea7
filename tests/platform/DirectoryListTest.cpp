/*
 * Checks the folder listing, its limit and the drive names, with paths in the system's backslash
 * form.
 */
#include "platform/DirectoryList.h"

#include "platform/HostPath.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::platform {
namespace {

TEST(DirectoryList, DirectoriesOnlySortedWithoutHiddenOnesAndBounded) {
    test::TempDir dir;
    for (const char* name : {"b", "A", "c", ".git"})
        dir.makeDir(name);
    dir.write("a.htm", "x");
    // The file a.htm and the dot folder .git are left out.
    EXPECT_EQ(subdirectoryNames(dir.system()), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(subdirectoryNames(dir.system(), 2).size(), 2u);
    // A file or a missing path gives an empty list, so a caller can't tell either from a folder
    // without subfolders.
    EXPECT_TRUE(subdirectoryNames(dir.path("a.htm")).empty());
    EXPECT_TRUE(subdirectoryNames(dir.path("missing")).empty());
}

TEST(DirectoryList, TheDrivesAndTheCurrentDirectoryInSystemForm) {
    EXPECT_EQ(driveRoots(), std::vector<std::string>{"C:\\"});
    const std::string current = currentDirectory();
    ASSERT_GE(current.size(), 3u);
    EXPECT_EQ(current.substr(0, 3), "C:\\");
}

} // namespace
} // namespace kestrim::platform

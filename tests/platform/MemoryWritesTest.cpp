/*
 * Runs the file services while a MemoryWrites object is alive and checks that reads see the new
 * directories, writes, copies and deletions, then that the disk is unchanged once the object is
 * gone. The inner block sets that lifetime, and its steps build on each other: directories first,
 * then files in them, then the deletion of a file already copied.
 */
#include "platform/FileSystem.h"
#include "platform/MemoryWrites.h"
#include "platform/RegularFile.h"
#include "platform/RunLock.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::platform {
namespace {

// Under a dry run every service sees the writes, and the disk sees none of them.
TEST(MemoryWrites, ReadsSeeTheWritesAndTheDiskStaysAsItWas) {
    test::TempDir dir;
    const std::string page = dir.write("site/index.htm", "page");
    const std::string photo = dir.write("site/photo.jpg", "photo");
    // Taken before the dry run starts, to compare with the disk after it.
    const auto before = dir.tree("");
    {
        const MemoryWrites dryRun;
        EXPECT_FALSE(makeDirectory(dir.path("out/deep"))) << "its parent is missing";
        ASSERT_TRUE(makeDirectory(dir.path("out")));
        ASSERT_TRUE(makeDirectory(dir.path("out/deep")));
        EXPECT_TRUE(isDirectory(dir.path("out/deep")));
        EXPECT_TRUE(listingFindsName(dir.path("out")));

        ASSERT_TRUE(writeFileAtomic(dir.path("out/deep/new.htm"), "rewritten"));
        EXPECT_FALSE(writeFileAtomic(dir.path("nowhere/new.htm"), "x"));
        EXPECT_EQ(readFileBytes(dir.path("out/deep/new.htm")), "rewritten");
        EXPECT_EQ(fileLength(dir.path("out/deep/new.htm")), 9u);
        EXPECT_TRUE(canOpenFile(dir.path("out/deep/new.htm")));
        EXPECT_TRUE(holdsFileNamedLike(dir.path("out/deep"), "NEW.htm"));

        ASSERT_TRUE(copyFile(photo, dir.path("out/photo.jpg")));
        // Offset 1 and length 3 pick "hot" out of "photo", read from a copy that is not on the
        // disk.
        EXPECT_EQ(RegularFile(dir.path("out/photo.jpg")).readAt(1, 3), "hot");
        ASSERT_TRUE(writeFileAtomic(page, "overwritten"));
        EXPECT_EQ(readFileBytes(page), "overwritten");

        ASSERT_TRUE(deleteFile(photo));
        EXPECT_FALSE(canOpenFile(photo));
        EXPECT_FALSE(fileLength(photo));
        EXPECT_FALSE(listingFindsName(photo));
        EXPECT_FALSE(holdsFileNamedLike(dir.path("site"), "photo.jpg"));
        EXPECT_FALSE(deleteFile(photo));
        EXPECT_EQ(readFileBytes(dir.path("out/photo.jpg")), "photo") << "the copy outlives its source";

        std::unique_ptr<RunLock> lock;
        // No lock is handed out under a dry run, even for a folder that no other run holds.
        EXPECT_EQ(RunLock::take(dir.path("site"), lock), RunLock::Outcome::Unavailable);
    }
    EXPECT_EQ(dir.tree(""), before);
    EXPECT_FALSE(dir.exists("out"));
    EXPECT_EQ(readFileBytes(page), "page") << "the writes are gone with the dry run";
}

} // namespace
} // namespace kestrim::platform

/*
 * Runs one MemoryFiles object through directories, writes, copies, deletion and locking over a
 * small real site. Each change is followed by reads through the same object, which must show it.
 * When the inner block ends and the object is destroyed, the folder is compared with the listing
 * taken before, so a write that reached the disk would show.
 */
#include "platform/MemoryFiles.h"
#include "platform/RegularFile.h"
#include "platform/RunLock.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::platform {
namespace {

// Every read sees the writes held in memory, and the disk sees none of them.
TEST(MemoryFiles, ReadsSeeTheWritesAndTheDiskStaysAsItWas) {
    test::TempDir dir;
    const std::string page = dir.write("site/index.htm", "page");
    const std::string photo = dir.write("site/photo.jpg", "photo");
    const auto before = dir.tree("");
    {
        MemoryFiles memory;
        // The failed call must not create out on the way, or the next call would find it already
        // there.
        EXPECT_FALSE(memory.makeDirectory(dir.path("out/deep"))) << "its parent is missing";
        ASSERT_TRUE(memory.makeDirectory(dir.path("out")));
        ASSERT_TRUE(memory.makeDirectory(dir.path("out/deep")));
        EXPECT_TRUE(memory.isDirectory(dir.path("out/deep")));
        EXPECT_TRUE(memory.listingFindsName(dir.path("out")));

        ASSERT_TRUE(memory.writeAtomic(dir.path("out/deep/new.htm"), "rewritten"));
        EXPECT_FALSE(memory.writeAtomic(dir.path("nowhere/new.htm"), "x"));
        EXPECT_EQ(memory.readBytes(dir.path("out/deep/new.htm")), "rewritten");
        EXPECT_EQ(memory.length(dir.path("out/deep/new.htm")), 9u);
        EXPECT_TRUE(memory.canOpen(dir.path("out/deep/new.htm")));
        EXPECT_TRUE(memory.holdsFileNamedLike(dir.path("out/deep"), "NEW.htm"));

        ASSERT_TRUE(memory.copy(photo, dir.path("out/photo.jpg")));
        // Offset 1 and length 3 of photo give hot, so the copy can be read from the middle.
        EXPECT_EQ(memory.open(dir.path("out/photo.jpg")).readAt(1, 3), "hot");
        ASSERT_TRUE(memory.writeAtomic(page, "overwritten"));
        EXPECT_EQ(memory.readBytes(page), "overwritten");

        ASSERT_TRUE(memory.remove(photo));
        EXPECT_FALSE(memory.canOpen(photo));
        EXPECT_FALSE(memory.length(photo));
        EXPECT_FALSE(memory.listingFindsName(photo));
        EXPECT_FALSE(memory.holdsFileNamedLike(dir.path("site"), "photo.jpg"));
        // The photo is still on disk here, so the removal has to be remembered to make a second
        // one fail.
        EXPECT_FALSE(memory.remove(photo));
        EXPECT_EQ(memory.readBytes(dir.path("out/photo.jpg")), "photo") << "the copy outlives its source";

        std::unique_ptr<RunLock> lock;
        EXPECT_EQ(memory.lock(dir.path("site"), lock), RunLock::Outcome::Unavailable);
    }
    EXPECT_EQ(dir.tree(""), before);
    EXPECT_FALSE(dir.exists("out"));
    EXPECT_EQ(dir.read("site/index.htm"), "page") << "the writes are gone with the object";
}

} // namespace
} // namespace kestrim::platform

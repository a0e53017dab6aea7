#include "platform/RunLock.h"
#include "platform/WriteLeftovers.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace kestrim::platform {
namespace {

TEST(RunLock, OneRunAtATimeAndNothingLeftAfterIt) {
    test::TempDir dir;
    dir.makeDir("site");
    std::unique_ptr<RunLock> first, second;
    ASSERT_EQ(RunLock::take(dir.path("site"), first), RunLock::Outcome::Taken);
    EXPECT_EQ(RunLock::take(dir.path("site\\"), second), RunLock::Outcome::Busy);
    EXPECT_FALSE(second);
    first.reset();
    EXPECT_FALSE(dir.exists(std::string("site/") + runLockName));
    EXPECT_EQ(RunLock::take(dir.path("site"), second), RunLock::Outcome::Taken);
}

TEST(RunLock, ALockFileLeftByAKilledRunDoesNotStopTheNext) {
    test::TempDir dir;
    dir.write(std::string("site/") + runLockName, "");
    std::unique_ptr<RunLock> lock;
    EXPECT_EQ(RunLock::take(dir.path("site"), lock), RunLock::Outcome::Taken);
}

TEST(WriteLeftovers, TemporaryNamesAreShortAndOfOneLength) {
    test::TempDir dir;
    for (const std::string& folder : {dir.hostPath("site"), dir.hostPath(std::string(200, 'd'))}) {
        const std::string made = fs::path(temporaryNameIn(folder)).filename().string();
        EXPECT_EQ(made.size(), temporaryNameLength);
        EXPECT_TRUE(isWriteLeftover(made)) << made;
        EXPECT_EQ(fs::path(temporaryNameIn(folder)).parent_path(), fs::path(folder));
    }
    for (const char* name : {"index.htm", "draft.kestrim-2024.tmp", "index.htm.kestrim-123456.tmp", ".kestrim-12.tmp",
                             ".kestrim-0123456789AB.tmp", ".kestrim-0123456789abc.tmp", ".kestrim-0123456789ab.tmp.bak"})
        EXPECT_FALSE(isWriteLeftover(name)) << name;
}

// A killed run leaves its lock file, with the record of the temporary files it made. The next run
// that takes the lock removes those of them that are still there, and nothing else: not a file of
// the user's that looks like one, not a name the record does not hold, not one it names out of
// the folder or behind a link.
TEST(WriteLeftovers, TheNextRunRemovesWhatTheKilledRunRecorded) {
    test::TempDir dir;
    dir.makeDir("site/SmallVersion/images");
    std::string record;
    {
        std::unique_ptr<RunLock> killed, killedSaveDir;
        ASSERT_EQ(RunLock::take(dir.path("site"), killed), RunLock::Outcome::Taken);
        ASSERT_EQ(RunLock::take(dir.path("site/SmallVersion"), killedSaveDir), RunLock::Outcome::Taken);
        std::string picture;
        for (const char* folder : {"site", "site/SmallVersion/images"}) {
            const std::string temp = temporaryNameIn(dir.hostPath(folder));
            RunLock::noteTemporary(temp);
            dir.write(fs::relative(temp, dir.host()).string(), "half a page");
            picture = fs::path(temp).filename().string();
        }
        record = dir.read(std::string("site/") + runLockName);
        // The save directory's own record keeps what was made below it as well.
        EXPECT_EQ(dir.read(std::string("site/SmallVersion/") + runLockName), "images/" + picture + "\n");
    }
    const std::string other = fs::path(temporaryNameIn(dir.hostPath("x"))).filename().string();
    dir.write("site/draft.kestrim-2024.tmp", "the author's own");
    dir.write("site/" + other, "not in the record");
    dir.write("elsewhere/" + other, "outside the site");
    dir.makeDir("elsewhere/in");
    dir.write("elsewhere/in/" + other, "behind a folder link");
    fs::create_directory_symlink(dir.hostPath("elsewhere/in"), dir.hostPath("site/link"));
    dir.write(std::string("site/") + runLockName, record + "../elsewhere/" + other + "\n" + "link/" + other + "\n" +
                                                       dir.hostPath("elsewhere/" + other) + "\n");
    const auto before = dir.tree(".");

    std::unique_ptr<RunLock> next;
    ASSERT_EQ(RunLock::take(dir.path("site"), next), RunLock::Outcome::Taken);
    auto after = dir.tree(".");
    EXPECT_EQ(after.erase(std::string("site/") + runLockName), 1u);
    std::vector<std::string> gone;
    for (const auto& [name, bytes] : before)
        if (!after.count(name) && name != std::string("site/") + runLockName)
            gone.push_back(name);
    ASSERT_EQ(gone.size(), 2u);
    for (const auto& name : gone)
        EXPECT_TRUE(isWriteLeftover(fs::path(name).filename().string())) << name;
    EXPECT_EQ(dir.read(std::string("site/") + runLockName), "") << "the next run starts a record of its own";
}

} // namespace
} // namespace kestrim::platform

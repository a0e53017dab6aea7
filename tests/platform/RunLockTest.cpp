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

TEST(WriteLeftovers, OnlyTheNamesOfAtomicWritesAreTakenAway) {
    test::TempDir dir;
    const std::string made = fs::path(temporaryNameFor(dir.hostPath("site/index.htm"))).filename().string();
    EXPECT_TRUE(isWriteLeftover(made));
    for (const char* name : {"index.htm.kestrim-0.tmp", "a.kestrim-1234567890.tmp"})
        EXPECT_TRUE(isWriteLeftover(name)) << name;
    for (const char* name : {"index.htm", ".kestrim-12.tmp", "a.kestrim-.tmp", "a.kestrim-12x.tmp", "a.kestrim-12.tmp.bak",
                             "a.kestrim-12345678901.tmp", "notes.tmp"})
        EXPECT_FALSE(isWriteLeftover(name)) << name;

    dir.write("site/" + made, "half a page");
    dir.write("site/SmallVersion/images/aKS.jpg.kestrim-77.tmp", "half a picture");
    dir.write("site/notes.kestrim-draft.tmp", "the author's own file");
    dir.makeDir("site/dir.kestrim-5.tmp");
    fs::create_directory_symlink(dir.hostPath("elsewhere"), dir.hostPath("site/link"));
    dir.write("elsewhere/b.kestrim-9.tmp", "not below the site");
    EXPECT_EQ(removeWriteLeftovers(dir.path("site")), 2u);
    EXPECT_FALSE(dir.exists("site/" + made));
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/aKS.jpg.kestrim-77.tmp"));
    EXPECT_TRUE(dir.exists("site/notes.kestrim-draft.tmp"));
    EXPECT_TRUE(dir.exists("site/dir.kestrim-5.tmp"));
    EXPECT_TRUE(dir.exists("elsewhere/b.kestrim-9.tmp"));
}

} // namespace
} // namespace kestrim::platform

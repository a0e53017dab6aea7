#include "platform/AppPaths.h"
#include "platform/PreviewFiles.h"
#include "platform/ProcessPolicy.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrim::platform {
namespace {

class PreviewFilesTest : public ::testing::Test {
protected:
    void SetUp() override { appPaths().settingsPath = dir.path("Kestrim.ini"); }
    void TearDown() override { appPaths().settingsPath.clear(); }
    test::TempDir dir;
};

TEST_F(PreviewFilesTest, TheCopyLiesBesideTheSettingsFileNamedForThisProcess) {
    const std::string own = "KSTemp-" + std::to_string(processId());
    EXPECT_EQ(previewFilePath("gif"), dir.path(own + ".gif"));
    EXPECT_EQ(previewFilePath(""), dir.path(own));
}

// Only a preview copy of a process that no longer runs goes: this program's own, one of a running
// process (the first process always runs), the user's files with a like name and a folder stay.
TEST_F(PreviewFilesTest, AStartTakesAwayWhatAKilledProgramLeftAndNothingElse) {
    const std::string own = "KSTemp-" + std::to_string(processId()) + ".jpg";
    const char* gone[] = {"KSTemp-9999999999.gif", "KSTemp-9999999998", "KSTemp-9999999997.jpeg"};
    const char* kept[] = {"KSTemp-1.gif", "KSTemp-notes.txt", "KSTemp-9999999999.gif.bak",
                          "KSTemp-9999999999.", "KSTemp-.gif", "kstemp-9999999999.gif", "index.htm"};
    dir.write(own, "mine");
    for (const char* name : gone)
        dir.write(name, "left");
    for (const char* name : kept)
        dir.write(name, "user");
    dir.makeDir("KSTemp-9999999996.d");
    std::filesystem::create_symlink(dir.hostPath("index.htm"), dir.hostPath("KSTemp-9999999995.htm"));

    removeLeftPreviews();

    for (const char* name : gone)
        EXPECT_FALSE(dir.exists(name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(dir.exists(name)) << name;
    EXPECT_TRUE(dir.exists(own));
    EXPECT_TRUE(dir.exists("KSTemp-9999999996.d"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.hostPath("KSTemp-9999999995.htm")));
    EXPECT_EQ(dir.read("index.htm"), "user"); // a link goes, never what it names
}

} // namespace
} // namespace kestrim::platform

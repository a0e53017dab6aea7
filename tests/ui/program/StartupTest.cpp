/*
 * Checks what startUp makes of a program directory and a user data directory. It sets the
 * process-wide application paths, decides where the settings live, and creates or reads the
 * settings file there. The settings stay beside a program whose directory can be written, and go
 * to the user data directory for an installed copy or one that cannot be written. The outcome is
 * split between StartupResult and platform::appPaths(), so the tests look at both.
 */
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "ui/program/Startup.h"
#include "platform/HostPath.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrim {
namespace {

class StartupTest : public ::testing::Test {
protected:
    // The paths outlive a test, so they are reset to keep one test's temporary directory out of
    // the next.
    void TearDown() override { platform::appPaths() = platform::AppPaths{}; }
    test::TempDir dir;
};

TEST_F(StartupTest, MissingSettingsFileIsCreatedWithTheTwoAnimationSwitches) {
    StartupResult result = startUp(dir.host(), "");
    EXPECT_TRUE(result.showSplashAnimation);
    EXPECT_FALSE(result.settingsMovedToUserData);
    // appDir ends in a backslash, so that a file name can be appended directly.
    EXPECT_EQ(platform::appPaths().appDir, dir.system() + "\\");
    EXPECT_EQ(platform::appPaths().settingsPath, dir.path("Kestrim.ini"));
    EXPECT_EQ(platform::appPaths().helpPath, dir.path("Kestrim.hlp"));
    EXPECT_EQ(dir.read("Kestrim.ini"), "[Animations]\r\nSplash=on\r\nMain=on\r\n");
}

TEST_F(StartupTest, SplashPlaysOnlyForTheExactTextOn) {
    for (const auto& [value, plays] : {std::pair{"on", true}, {"On", false}, {"off", false}, {"", false}}) {
        // Each row overwrites the file. The bare LF line ends are accepted too, or the first row
        // would not play.
        dir.write("Kestrim.ini", std::string("[Animations]\nSplash=") + value + "\n");
        EXPECT_EQ(startUp(dir.host(), "").showSplashAnimation, plays) << value;
    }
}

TEST_F(StartupTest, ASettingsFileTooLargeToReadIsLeftAsItIs) {
    std::string bytes = "[Animations]\r\nSplash=on\r\n";
    // 4u << 20 is 4194304, so the file is one byte over 4 MB, padded with spaces after a valid
    // Splash line.
    bytes.resize((4u << 20) + 1, ' ');
    dir.write("Kestrim.ini", bytes);
    const StartupResult result = startUp(dir.host(), "");
    EXPECT_TRUE(result.settingsFileTooLarge);
    EXPECT_FALSE(result.showSplashAnimation);
    // Splash=on stands at the start of the file, yet it reads as empty: an oversized file is not
    // read even in part.
    EXPECT_EQ(platform::readSetting("Animations", "Splash"), "");
    // This write has to be dropped. Since nothing was read, saving would replace the user's file
    // with this one entry.
    platform::writeSetting("General", "SaveDir", "x");
    EXPECT_EQ(dir.read("Kestrim.ini"), bytes);
    EXPECT_THAT(settingsTooLargeText(platform::appPaths().settingsPath),
                ::testing::StartsWith("The settings file " + dir.hostPath("Kestrim.ini") + " is larger than 4 MB"));
}

TEST_F(StartupTest, DriveRootGetsNoSecondBackslash) {
    fixAppPaths("/"); // startUp would create the settings file in the root
    // The root already ends in a backslash, so none is added; elsewhere one is.
    EXPECT_EQ(platform::appPaths().appDir, "C:\\");
    EXPECT_EQ(platform::appPaths().settingsPath, "C:\\Kestrim.ini");
}

TEST_F(StartupTest, UnwritableProgramDirectoryKeepsSettingsInUserData) {
    // A directory that cannot be written stands in for an installed copy (root may write anywhere,
    // so the test uses one that cannot be written by anybody: it does not exist).
    dir.write("data/KSTemp-9999999999.gif", "a killed program's preview copy");
    StartupResult result = startUp(dir.hostPath("program"), dir.hostPath("data"));
    EXPECT_FALSE(dir.exists("data/KSTemp-9999999999.gif")); // taken away where the previews lie
    EXPECT_TRUE(result.settingsMovedToUserData);
    // Only the settings move; appDir still names the program directory.
    EXPECT_EQ(platform::appPaths().appDir, dir.path("program\\"));
    EXPECT_EQ(platform::appPaths().settingsPath, dir.path("data\\Kestrim.ini"));
    EXPECT_TRUE(dir.exists("data/Kestrim.ini"));
}

TEST_F(StartupTest, InstalledProgramTakesItsDataDirectoryAndKeepsSettingsInTheUsersDirectory) {
    // bin/ and the data directory as the install lays them out; bin/ can be written all the same.
    const std::string data =
        (std::filesystem::path(dir.hostPath("prefix/bin")) / installedDataRelative()).lexically_normal().string();
    // The path was normalised as text beforehand, which needs nothing on the disk, so it can be
    // both created here and compared with appDir below.
    std::filesystem::create_directories(data);
    dir.makeDir("prefix/bin");
    const StartupResult result = startUp(dir.hostPath("prefix/bin"), dir.hostPath("config/Kestrim"));
    EXPECT_TRUE(result.installed);
    EXPECT_TRUE(result.settingsMovedToUserData);
    EXPECT_EQ(platform::appPaths().appDir, platform::toSystemPath(data) + "\\");
    EXPECT_EQ(platform::appPaths().helpPath, platform::toSystemPath(data) + "\\Kestrim.hlp");
    EXPECT_EQ(platform::appPaths().settingsPath, dir.path("config\\Kestrim\\Kestrim.ini"));
    // No file was written below the prefix, although bin/ would have allowed it.
    EXPECT_EQ(dir.tree("prefix"), (std::map<std::string, std::string>{}));
    EXPECT_TRUE(dir.exists("config/Kestrim/Kestrim.ini"));
}

TEST_F(StartupTest, ABuildTreeIsNotTakenForAnInstall) {
    dir.makeDir("build/app");
    // The user data directory is offered but not used, because build/app can be written and has no
    // installed data directory beside it.
    const StartupResult result = startUp(dir.hostPath("build/app"), dir.hostPath("config"));
    EXPECT_FALSE(result.installed);
    EXPECT_EQ(platform::appPaths().helpPath, dir.path("build\\app\\Kestrim.hlp"));
    EXPECT_EQ(platform::appPaths().settingsPath, dir.path("build\\app\\Kestrim.ini"));
}

} // namespace
} // namespace kestrim

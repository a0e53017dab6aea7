/*
 * Checks how the modern choices are written to and read from the Modern section of the settings
 * file. The fixture points the process-wide settings path at a file in a temporary directory, and
 * the setting functions then work on that file.
 */
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "ui/modern/ModernSettings.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim {
namespace {

class ModernChoicesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::appPaths().settingsPath = dir.path("Kestrim.ini"); }
    // Without this the next test in the process would start with a path into a directory that is
    // gone.
    void TearDown() override { platform::appPaths().settingsPath.clear(); }
    test::TempDir dir;
};

TEST_F(ModernChoicesTest, MissingSectionReadsAllOff) {
    // Makes the file exist, but without a Modern section.
    platform::writeSetting("General", "SaveDir", "SmallVersion");
    EXPECT_EQ(readModernChoices(), ModernChoices{});
}

TEST_F(ModernChoicesTest, StoredInASectionOfTheirOwnAsOnOrOff) {
    platform::writeSetting("General", "SaveDir", "out");
    writeModernChoices({.progressive = true, .lazy = false, .fit = true, .guard = false, .avif = true});
    // Comparing the whole file also fixes the order of the keys and shows that the General section
    // survives. Report and WebP are not named above, so they are written as off.
    EXPECT_EQ(dir.read("Kestrim.ini"), "[General]\r\nSaveDir=out\r\n[Modern]\r\nProgressive=on\r\nLazy=off\r\n"
                                       "Fit=on\r\nGuard=off\r\nReport=off\r\nWebP=off\r\nAVIF=on\r\n");
    EXPECT_EQ(readModernChoices(), (ModernChoices{.progressive = true, .fit = true, .avif = true}));
}

TEST_F(ModernChoicesTest, OnlyExactlyOnIsOn) {
    dir.write("Kestrim.ini", "[Modern]\r\nProgressive=ON\r\nLazy=yes\r\nFit=1\r\nGuard=on\r\n");
    EXPECT_EQ(readModernChoices(), ModernChoices{.guard = true});
}

TEST_F(ModernChoicesTest, NoSettingsFileReadsAllOffAndWritesNothing) {
    // With an empty path the write is dropped and the read gives the defaults.
    platform::appPaths().settingsPath.clear();
    writeModernChoices({.lazy = true});
    EXPECT_EQ(readModernChoices(), ModernChoices{});
    EXPECT_FALSE(dir.exists("Kestrim.ini"));
}

} // namespace
} // namespace kestrim

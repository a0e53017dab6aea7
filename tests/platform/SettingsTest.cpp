/*
 * Checks reading and writing of settings by section and key, with a settings file in a temporary
 * folder. The fixture points the shared appPaths() at that file before each test and clears it
 * afterwards. Tests either write through writeSetting and read back, or lay down the raw text of
 * the file and look at what a write leaves of it.
 */
#include "platform/AppPaths.h"
#include "platform/Settings.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::platform {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { appPaths().settingsPath = dir.path("Kestrim.ini"); }
    // The path is global to the process, so it is cleared before the temporary folder goes.
    void TearDown() override { appPaths().settingsPath.clear(); }
    test::TempDir dir;
};

TEST_F(SettingsTest, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(readSetting("General", "SaveDir"), "");
    writeSetting("General", "SaveDir", "SmallVersion");
    EXPECT_EQ(readSetting("General", "HTMLDir"), "");
    EXPECT_EQ(readSetting("Animations", "SaveDir"), "");
    EXPECT_EQ(readSetting("General", "SaveDir"), "SmallVersion");
}

TEST_F(SettingsTest, EmptyValueDeletesTheKey) {
    writeSetting("General", "HTMLDir", "/web");
    writeSetting("General", "HTMLDir", "");
    EXPECT_EQ(readSetting("General", "HTMLDir"), "");
    EXPECT_EQ(dir.read("Kestrim.ini").find("HTMLDir"), std::string::npos);
}

TEST_F(SettingsTest, LongValueReadsBackAsItsFirst249Characters) {
    const std::string value(300, 'x');
    writeSetting("General", "SaveDir", value);
    EXPECT_EQ(readSetting("General", "SaveDir"), value.substr(0, 249));
}

// What storableSetting promises is what the file gives back.
TEST_F(SettingsTest, AStorableValueReadsBackAsWrittenAndNoOtherDoes) {
    const std::string values[] = {"/web/site/index.htm", "a = b; c", "[Section]", std::string(249, 'x'),
                                  std::string(250, 'x'), " lead", "trail\t", "two\nlines"};
    for (const std::string& value : values) {
        writeSetting("Recent", "Value", value);
        // The promise must hold both ways: 249 characters come back whole and are storable, while
        // 250 come back one short and are not.
        EXPECT_EQ(storableSetting(value), readSetting("Recent", "Value") == value) << value;
        // Deleting the key keeps the next value from being compared with this one's leftover.
        writeSetting("Recent", "Value", "");
    }
    EXPECT_TRUE(storableSetting("/web/site/index.htm"));
    EXPECT_FALSE(storableSetting(" lead"));
}

TEST_F(SettingsTest, NamesMatchWithoutCaseAndOtherLinesAreKept) {
    dir.write("Kestrim.ini", "; my notes\r\n[general]\r\nsavedir = old\r\nOther=1\r\n\r\n[Animations]\r\nMain=on\r\n");
    EXPECT_EQ(readSetting("General", "SaveDir"), "old");
    writeSetting("GENERAL", "SAVEDIR", "new");
    writeSetting("General", "HTMLDir", "/web");
    // The key keeps the file's own spelling, savedir, and the new HTMLDir goes after the section's
    // last line, before the blank one.
    EXPECT_EQ(dir.read("Kestrim.ini"),
              "; my notes\r\n[general]\r\nsavedir=new\r\nOther=1\r\nHTMLDir=/web\r\n\r\n[Animations]\r\nMain=on\r\n");
}

TEST_F(SettingsTest, DamagedFileNeverFails) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; as a plain C string the text would end at the first one.
    const std::string junk = "\0\xff[unclosed\n=novalue\n[General\nSaveDir\n[General]\nSaveDir=ok\n\0\0"s;
    dir.write("Kestrim.ini", junk);
    EXPECT_EQ(readSetting("General", "SaveDir"), "ok");
    writeSetting("General", "WhatToBust", "All");
    EXPECT_EQ(readSetting("General", "WhatToBust"), "All");
    EXPECT_EQ(readSetting("General", "SaveDir"), "ok");
}

TEST_F(SettingsTest, NoSettingsFileReadsAndWritesNothing) {
    appPaths().settingsPath.clear();
    writeSetting("General", "SaveDir", "x");
    EXPECT_EQ(readSetting("General", "SaveDir"), "");
}

} // namespace
} // namespace kestrim::platform

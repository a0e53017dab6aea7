/*
 * Checks reading and writing of keys in INI files: the length limit on values, the removal of
 * keys, the size limit on the whole file, and that a read reflects the file's current bytes. Each
 * test works on real files in a temporary directory of its own.
 */
#include "platform/ProfileFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::platform {
namespace {

TEST(ProfileFile, BufferLimitsTheReturnedLength) {
    test::TempDir dir;
    const std::string file = dir.write("k.ini", "[S]\nk=abcdef\nq=\"quoted\"\n");
    std::string out;
    // The size counts a terminator, as in the Windows profile calls, so 4 leaves room for three
    // characters of "abcdef".
    EXPECT_EQ(readProfileString("S", "k", "", out, 4, file), 3);
    EXPECT_EQ(out, "abc");
    // The quotes around the value are dropped and not counted: 6, not 8.
    EXPECT_EQ(readProfileString("S", "q", "", out, 250, file), 6);
    EXPECT_EQ(out, "quoted");
    EXPECT_EQ(readProfileString("S", "none", "dflt", out, 250, file), 4);
    EXPECT_EQ(out, "dflt");
}

TEST(ProfileFile, WritesKeepTheFilesLineEnds) {
    test::TempDir dir;
    const std::string file = dir.write("k.ini", "[S]\nk=1\n");
    ASSERT_TRUE(writeProfileString("T", "x", "2", file));
    // A missing value removes the key's line but leaves its section header.
    ASSERT_TRUE(writeProfileString("S", "k", std::nullopt, file));
    EXPECT_EQ(dir.read("k.ini"), "[S]\n[T]\nx=2\n");
    // Removing a key from a file that does not exist succeeds and must not create the file.
    EXPECT_TRUE(writeProfileString("S", "gone", std::nullopt, dir.path("none.ini")));
    EXPECT_FALSE(dir.exists("none.ini"));
}

// A settings file of hundreds of megabytes was parsed again for every key, for seconds each.
TEST(ProfileFile, AFileOverTheLimitIsNeitherReadNorReplaced) {
    test::TempDir dir;
    std::string bytes = "[General]\r\nSaveDir=kept\r\n";
    // One byte over the limit is the smallest size that must be refused.
    bytes.resize(profileFileByteLimit + 1, ';');
    const std::string file = dir.write("Kestrim.ini", bytes);
    EXPECT_TRUE(profileFileTooLarge(file));
    std::string out;
    EXPECT_EQ(readProfileString("General", "SaveDir", "", out, 250, file), 0);
    EXPECT_FALSE(writeProfileString("General", "SaveDir", "new", file));
    EXPECT_FALSE(writeProfileString("General", "SaveDir", std::nullopt, file));
    EXPECT_EQ(dir.read("Kestrim.ini"), bytes);
    EXPECT_FALSE(profileFileTooLarge(dir.write("small.ini", "[General]\r\n")));
    EXPECT_FALSE(profileFileTooLarge(dir.path("none.ini")));
}

TEST(ProfileFile, ReadsFollowEveryChangeOfTheFile) {
    test::TempDir dir;
    const std::string file = dir.write("k.ini", "[S]\nk=on\n");
    std::string out;
    for (const char* value : {"On", "no", "on"}) {
        readProfileString("S", "k", "", out, 250, file);
        // Neither the length nor the name changes here, so a cache that compared only those would
        // return the old value.
        dir.write("k.ini", std::string("[S]\nk=") + value + "\n"); // the same size, in place
        readProfileString("S", "k", "", out, 250, file);
        EXPECT_EQ(out, value);
        ASSERT_TRUE(writeProfileString("S", "k", "xy", file));
        readProfileString("S", "k", "", out, 250, file);
        EXPECT_EQ(out, "xy");
    }
}

} // namespace
} // namespace kestrim::platform

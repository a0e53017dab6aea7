#include "platform/ProfileFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrim::platform {
namespace {

TEST(ProfileFile, BufferLimitsTheReturnedLength) {
    test::TempDir dir;
    const std::string file = dir.write("k.ini", "[S]\nk=abcdef\nq=\"quoted\"\n");
    std::string out;
    EXPECT_EQ(readProfileString("S", "k", "", out, 4, file), 3);
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(readProfileString("S", "q", "", out, 250, file), 6);
    EXPECT_EQ(out, "quoted");
    EXPECT_EQ(readProfileString("S", "none", "dflt", out, 250, file), 4);
    EXPECT_EQ(out, "dflt");
}

TEST(ProfileFile, WritesKeepTheFilesLineEnds) {
    test::TempDir dir;
    const std::string file = dir.write("k.ini", "[S]\nk=1\n");
    ASSERT_TRUE(writeProfileString("T", "x", "2", file));
    ASSERT_TRUE(writeProfileString("S", "k", std::nullopt, file));
    EXPECT_EQ(dir.read("k.ini"), "[S]\n[T]\nx=2\n");
    EXPECT_TRUE(writeProfileString("S", "gone", std::nullopt, dir.path("none.ini")));
    EXPECT_FALSE(dir.exists("none.ini"));
}

} // namespace
} // namespace kestrim::platform

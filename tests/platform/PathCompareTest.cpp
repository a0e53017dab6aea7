/*
 * Checks path equality, path keys and prefixes against one rule: letter case counts only where the
 * host tells names apart, while drive letters compare without case and both slashes are one
 * separator. pathCompareFolds supplies the expected answer, so the same table serves both kinds of
 * host.
 */
#include "platform/PathCompare.h"

#include <gtest/gtest.h>

namespace kestrim::platform {
namespace {

TEST(PathCompare, LetterCaseCountsWhereTheHostTellsNamesApart) {
    const bool folds = pathCompareFolds();
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } const cases[] = {
        {"C:\\site\\a.jpg", "C:\\site\\a.jpg", true},
        {"C:\\site\\a.jpg", "c:\\site\\a.jpg", true}, // drive letters never count
        {"C:\\site\\a.jpg", "C:/site/a.jpg", true},
        {"C:\\site\\a.jpg", "C:\\site\\A.jpg", folds},
        {"C:\\site\\x.jpg", "C:\\SITE\\x.jpg", folds},
        {"C:\\site\\a.jpg", "C:\\site\\a.jpgx", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(pathsEqual(c.a, c.b), c.equal);
        EXPECT_EQ(pathKey(c.a) == pathKey(c.b), c.equal);
    }
}

TEST(PathCompare, PrefixesFollowTheSameRule) {
    EXPECT_TRUE(pathStartsWith("C:\\site\\x.jpg", "c:\\site\\"));
    EXPECT_EQ(pathStartsWith("C:\\SITE\\x.jpg", "C:\\site\\"), pathCompareFolds());
    EXPECT_FALSE(pathStartsWith("C:\\si", "C:\\site\\"));
}

#ifndef _WIN32
TEST(PathCompare, LinuxDisksTellLetterCaseApart) {
    EXPECT_FALSE(pathCompareFolds());
    // The key lowers the drive letter and turns slashes into backslashes, but keeps the other
    // letters.
    EXPECT_EQ(pathKey("C:\\Site/A.jpg"), "c:\\Site\\A.jpg");
}
#endif

} // namespace
} // namespace kestrim::platform

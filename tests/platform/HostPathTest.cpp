/*
 * Checks the translation between drive-letter paths and host paths in both directions. Drive C, in
 * either letter case, stands for the host's root, relative paths only swap their separators, and
 * other drives pass through unchanged.
 */
#include "platform/HostPath.h"

#include <gtest/gtest.h>

namespace kestrim::platform {
namespace {

TEST(HostPath, MapsDriveCToTheRoot) {
    struct Case {
        const char* system;
        const char* host;
    };
    const Case cases[] = {
        {"C:\\site\\index.htm", "/site/index.htm"},
        {"c:\\site\\", "/site/"},
        {"C:\\", "/"},
        {"C:", "/"},
        {"img\\a.gif", "img/a.gif"},
        {"a:\\floppy.gif", "a:\\floppy.gif"}, // an unmapped drive stays as written
        {"D:\\out", "D:\\out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toHostPath(c.system), c.host) << c.system;
}

TEST(HostPath, RoundTripsHostPaths) {
    // The relative names must come back without a drive or a leading slash.
    for (const char* host : {"/home/me/site/index.htm", "/", "SmallVersion", "sub/small"})
        EXPECT_EQ(toHostPath(toSystemPath(host)), host);
    EXPECT_EQ(toSystemPath("/web/out"), "C:\\web\\out");
    EXPECT_EQ(toSystemPath("SmallVersion"), "SmallVersion");
    EXPECT_TRUE(isMappedPath("c:\\x"));
    EXPECT_TRUE(isMappedPath("rel\\x"));
    EXPECT_FALSE(isMappedPath("E:\\x"));
}

} // namespace
} // namespace kestrim::platform

#include "core/SiteState.h"

#include <gtest/gtest.h>

namespace kestrim {
namespace {

TEST(SlotList, KeepsSlotZeroAndOneTrailingSlotEmpty) {
    SlotList<std::string> list;
    EXPECT_EQ(list.slotCount(), 2u);
    int visited = 0;
    for (const auto& slot : list) {
        EXPECT_TRUE(slot.empty());
        ++visited;
    }
    EXPECT_EQ(visited, 2);
    list.append("a");
    EXPECT_EQ(list.slotCount(), 3u);
    EXPECT_EQ(list[1], "a");
    EXPECT_TRUE(list[0].empty());
    EXPECT_TRUE(list[2].empty());
    list.clear();
    EXPECT_EQ(list.slotCount(), 2u);
}

TEST(SiteState, AppendResourceTakesTheCurrentPage) {
    SiteState site;
    site.currentPage = "C:\\site\\index.htm";
    site.appendResource("C:\\site\\a.gif", "a.gif", kindImage);
    const ResourceEntry& row = site.resourceTable[1];
    EXPECT_EQ(row.page, "C:\\site\\index.htm");
    EXPECT_FALSE(row.selected);
    EXPECT_EQ(row.kind, "gif/jpg");
    EXPECT_TRUE(site.hasResource("c:\\SITE\\A.GIF", "C:\\site\\INDEX.htm"));
    EXPECT_FALSE(site.hasResource("C:\\site\\a.gif", "C:\\site\\other.htm"));
}

TEST(SiteState, AppendResourceIfNewChecksThePageAndRecordsTheCurrentPage) {
    SiteState site;
    site.currentPage = "C:\\site\\index.htm";
    EXPECT_TRUE(site.appendResourceIfNew("C:\\site\\a.gif", "C:\\site\\index.htm", "a.gif", kindImage));
    EXPECT_FALSE(site.appendResourceIfNew("c:\\SITE\\A.GIF", "C:\\site\\INDEX.htm", "A.GIF", kindImage));
    EXPECT_TRUE(site.appendResourceIfNew("C:\\site\\b.gif", "C:\\site\\other.htm", "b.gif", kindJava));
    EXPECT_EQ(site.resourceTable.entryCount(), 2u);
    EXPECT_EQ(site.resourceTable[2].page, "C:\\site\\index.htm");
    EXPECT_EQ(site.resourceTable[2].kind, "java");
    EXPECT_TRUE(site.hasResource("C:\\site\\b.gif", "C:\\site\\index.htm"));
    EXPECT_FALSE(site.hasResource("C:\\site\\b.gif", "C:\\site\\other.htm"));
}

TEST(SiteState, ClearingEmptiesTheIndexesToo) {
    SiteState site;
    site.appendPage("C:\\site\\p.htm");
    site.appendResource("C:\\a.gif", "a.gif", kindImage);
    EXPECT_TRUE(site.hasPage("c:\\site\\P.HTM"));
    site.clearPages();
    site.clearResources();
    EXPECT_FALSE(site.hasPage("C:\\site\\p.htm"));
    EXPECT_FALSE(site.hasResource("C:\\a.gif", ""));
    EXPECT_EQ(site.pageList.slotCount(), 2u);
}

} // namespace
} // namespace kestrim

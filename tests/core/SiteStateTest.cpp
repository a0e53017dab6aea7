#include "core/KeyIndex.h"
#include "core/SiteState.h"
#include "platform/PathCompare.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kestrim {
namespace {

TEST(SlotList, KeepsSlotZeroAndOneTrailingSlotEmpty) {
    SlotList<std::string> list;
    // An empty list has two slots, slot 0 and the trailing one, so slotCount is the number of
    // entries plus 2.
    EXPECT_EQ(list.slotCount(), 2u);
    int visited = 0;
    // Iteration covers the two empty slots as well, so loops over a list must expect empty
    // entries.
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

// Entries stay in their slots across many blocks, through copies, moves and clearing, and the
// slot past the last stays empty.
TEST(SlotList, KeepsItsLayoutAcrossBlocksCopiesAndMoves) {
    SlotList<std::string> list;
    for (int i = 1; i <= 1000; ++i)
        list.append("e" + std::to_string(i));
    EXPECT_EQ(list.entryCount(), 1000u);
    EXPECT_TRUE(list[0].empty());
    EXPECT_EQ(list[1], "e1");
    EXPECT_EQ(list[777], "e777");
    EXPECT_TRUE(list[1001].empty());
    std::size_t seen = 0;
    // The loop passes over 1002 slots, and only the 1000 entries are non-empty.
    for (const std::string& slot : list)
        seen += slot.empty() ? 0 : 1;
    EXPECT_EQ(seen, 1000u);

    SlotList<std::string> copy = list;
    // The copy has its own entries; a change in it must not reach the original.
    copy[5] = "changed";
    EXPECT_EQ(list[5], "e5");
    SlotList<std::string> moved = std::move(copy);
    EXPECT_EQ(moved[5], "changed");
    EXPECT_EQ(moved.entryCount(), 1000u);
    copy.append("again"); // a list moved from takes new entries
    EXPECT_EQ(copy.entryCount(), 1u);
    EXPECT_EQ(copy[1], "again");

    list.clear();
    EXPECT_EQ(list.slotCount(), 2u);
    list.append("x");
    EXPECT_EQ(list[1], "x");
    EXPECT_TRUE(list[2].empty());
    // The target held 1000 entries before, so slot 2 must come out empty rather than keep its old
    // text.
    moved = list;
    EXPECT_EQ(moved.entryCount(), 1u);
    EXPECT_TRUE(moved[2].empty());
}

// Keys that share beginnings or differ in one letter stay apart through every growth of the table,
// and a cleared index holds none of them.
TEST(KeyIndex, FindsEveryKeyAddedThroughGrowthAndNoneAfterClear) {
    KeyIndex index;
    EXPECT_FALSE(index.contains(""));
    std::vector<std::string> keys;
    // 3000 keys with a common beginning make the table grow many times and keep a comparison by
    // first letters from passing.
    for (int i = 0; i < 3000; ++i)
        keys.push_back("C:\\site\\a" + std::to_string(i));
    for (const std::string& key : keys)
        EXPECT_TRUE(index.insert(key));
    // The empty text is a key like others: absent at first, added once, refused the second time
    // and counted in size().
    EXPECT_TRUE(index.insert(""));
    EXPECT_FALSE(index.insert(""));
    for (const std::string& key : keys) {
        EXPECT_TRUE(index.contains(key));
        EXPECT_FALSE(index.insert(key));
        // One letter more must not match, nor, further down, the shared beginning without its
        // number.
        EXPECT_FALSE(index.contains(key + "x"));
    }
    EXPECT_FALSE(index.contains("C:\\site\\a"));
    EXPECT_EQ(index.size(), keys.size() + 1);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.contains(keys[5]));
    EXPECT_FALSE(index.contains(""));
    EXPECT_TRUE(index.insert(keys[5]));
    EXPECT_TRUE(index.contains(keys[5]));
}

// Keys are numbered in the order they were first added, through growth, and again from 0 after a clear.
TEST(KeyIndex, NumbersKeysInTheOrderTheyCame) {
    KeyIndex index;
    EXPECT_EQ(index.find("a"), KeyIndex::npos);
    // numberOf reports through this flag whether the key was new; the number comes back either
    // way.
    bool added = false;
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(index.numberOf("k" + std::to_string(i), added), i);
        EXPECT_TRUE(added);
    }
    // A known key keeps its first number, and the flag is reset to false although the last call
    // had set it.
    EXPECT_EQ(index.numberOf("k42", added), 42u);
    EXPECT_FALSE(added);
    EXPECT_EQ(index.find("k99"), 99u);
    EXPECT_EQ(index.find("k100"), KeyIndex::npos);
    index.clear();
    EXPECT_EQ(index.find("k0"), KeyIndex::npos);
    EXPECT_EQ(index.numberOf("k7", added), 0u);
}

// A key's text is found through its number alone: keys of every length, keys that are prefixes of
// one another and the empty key keep their own numbers through growth and after a clear.
TEST(KeyIndex, KeepsKeysOfEveryLengthApartThroughGrowth) {
    KeyIndex index;
    std::vector<std::string> keys{""};
    for (std::size_t length = 1; length <= 2000; length += 7)
        keys.push_back(std::string(length, 'a'));
    keys.push_back(std::string(1 << 20, 'b')); // a very long key among short ones
    for (int round = 0; round < 2; ++round) {
        bool added = false;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ASSERT_EQ(index.numberOf(keys[i], added), i);
            ASSERT_TRUE(added);
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ASSERT_EQ(index.find(keys[i]), i);
            ASSERT_EQ(index.find(keys[i] + "c"), KeyIndex::npos);
        }
        EXPECT_EQ(index.size(), keys.size());
        index.clear();
        EXPECT_EQ(index.find(""), KeyIndex::npos);
    }
    // After a clear the room kept is reused, and a key too long for it takes room of its own.
    const std::string longer(1 << 21, 'c');
    EXPECT_TRUE(index.insert("short"));
    EXPECT_TRUE(index.insert(longer));
    EXPECT_TRUE(index.insert("after"));
    EXPECT_EQ(index.find(longer), 1u);
    EXPECT_EQ(index.find("after"), 2u);
    EXPECT_EQ(index.find(keys.back()), KeyIndex::npos);
}

// The rows' index against a plain set of (path, page) keys, through changes of the current page,
// lookups for other pages and clearing: the same answers, the same rows. Pages come at random
// from the start, or each once in turn (as a crawl scans them) until late in the run, when pages
// come back and other pages are asked about.
TEST(SiteState, RowIndexAgreesWithASetOfPathsAndPages) {
    for (const int mixedFrom : {0, 15000}) {
        SCOPED_TRACE(mixedFrom);
        SiteState site;
        std::set<std::pair<std::string, std::string>> model;
        std::size_t rows = 0;
        unsigned nextPage = 0;
        std::mt19937 random(7);
        const auto pick = [&](const char* prefix, unsigned n) { return prefix + std::to_string(random() % n); };
        // Late in the run, a page met before in turn or one of a few met at random.
        const auto anyPage = [&] {
            return nextPage > 0 && random() % 2 ? pick("C:\\site\\q", nextPage) : pick("C:\\site\\p", 40);
        };
        for (int step = 0; step < 20000; ++step) {
            const bool mixed = step >= mixedFrom;
            const unsigned what = random() % 100;
            if (what == 0 && mixed) {
                site.clearResources();
                model.clear();
                rows = 0;
            } else if (what < 10) {
                site.currentPage = mixed ? anyPage() : "C:\\site\\q" + std::to_string(nextPage++);
            } else {
                const std::string path = pick("C:\\site\\f", 300);
                const std::string page = what < 20 && mixed ? anyPage() : site.currentPage;
                const bool known = model.count({path, page}) > 0;
                ASSERT_EQ(site.hasResource(path, page), known) << step;
                const bool added = site.appendResourceIfNew(path, page, "r", ResourceKind::Image);
                ASSERT_EQ(added, !known) << step;
                if (added) {
                    model.insert({path, site.currentPage});
                    ++rows;
                }
            }
            ASSERT_EQ(site.resourceTable.entryCount(), rows);
        }
    }
}

TEST(SiteState, AppendResourceTakesTheCurrentPage) {
    SiteState site;
    site.currentPage = "C:\\site\\index.htm";
    site.appendResource("C:\\site\\a.gif", "a.gif", ResourceKind::Image);
    const ResourceEntry& row = site.resourceTable[1];
    EXPECT_EQ(row.page, "C:\\site\\index.htm");
    EXPECT_FALSE(row.selected);
    EXPECT_EQ(row.kind, ResourceKind::Image);
    EXPECT_TRUE(site.hasResource("c:\\site\\a.gif", "C:/site/index.htm"));
    EXPECT_EQ(site.hasResource("C:\\SITE\\A.GIF", "C:\\site\\INDEX.htm"), platform::pathCompareFolds());
    EXPECT_FALSE(site.hasResource("C:\\site\\a.gif", "C:\\site\\other.htm"));
}

TEST(SiteState, AppendResourceIfNewChecksThePageAndRecordsTheCurrentPage) {
    SiteState site;
    site.currentPage = "C:\\site\\index.htm";
    EXPECT_TRUE(site.appendResourceIfNew("C:\\site\\a.gif", "C:\\site\\index.htm", "a.gif", ResourceKind::Image));
    EXPECT_FALSE(site.appendResourceIfNew("c:\\site\\a.gif", "C:\\site\\index.htm", "a.gif", ResourceKind::Image));
    EXPECT_TRUE(site.appendResourceIfNew("C:\\site\\b.gif", "C:\\site\\other.htm", "b.gif", ResourceKind::Applet));
    EXPECT_EQ(site.resourceTable.entryCount(), 2u);
    EXPECT_EQ(site.resourceTable[2].page, "C:\\site\\index.htm");
    EXPECT_EQ(site.resourceTable[2].kind, ResourceKind::Applet);
    EXPECT_TRUE(site.hasResource("C:\\site\\b.gif", "C:\\site\\index.htm"));
    EXPECT_FALSE(site.hasResource("C:\\site\\b.gif", "C:\\site\\other.htm"));
}

// a.jpg and A.jpg in one folder are two files where the disk tells letter case apart.
TEST(SiteState, FilesWhoseNamesDifferInCaseAreTwoWhereTheDiskSaysSo) {
    SiteState site;
    site.currentPage = "C:\\site\\index.htm";
    EXPECT_TRUE(site.appendResourceIfNew("C:\\site\\a.jpg", site.currentPage, "a.jpg", ResourceKind::Image));
    EXPECT_EQ(site.appendResourceIfNew("C:\\site\\A.jpg", site.currentPage, "A.jpg", ResourceKind::Image),
              !platform::pathCompareFolds());
    site.appendPage("C:\\site\\p.htm");
    EXPECT_EQ(site.hasPage("C:\\site\\P.htm"), platform::pathCompareFolds());
    EXPECT_TRUE(site.hasPage("c:\\site\\p.htm"));
}

// The rows of one file share one text; a row that spells the path otherwise keeps its spelling,
// and a clear starts the sharing afresh.
TEST(SiteState, RowsOfOneFileShareTheirPathAndReferenceAndKeepTheirOwnSpelling) {
    SiteState site;
    const std::vector<std::string> spellings{"C:\\site\\pic.gif", "c:/site/pic.gif"}; // one key
    for (int page = 0; page < 6; ++page) {
        site.currentPage = "C:\\site\\p" + std::to_string(page) + ".htm";
        const std::string& path = spellings[page / 3];
        if (page < 3)
            site.appendResource(path, "pic.gif", ResourceKind::Image);
        else
            EXPECT_TRUE(site.appendResourceIfNew(path, site.currentPage, "pic.gif", ResourceKind::Image));
    }
    const SlotList<ResourceEntry>& rows = site.resourceTable;
    ASSERT_EQ(rows.entryCount(), 6u);
    for (std::size_t slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(rows[slot].path, spellings[(slot - 1) / 3]) << slot;
        EXPECT_EQ(rows[slot].pathNumber, rows[1].pathNumber) << slot;
    }
    EXPECT_EQ(&rows[3].path.str(), &rows[1].path.str()) << "a spelling is shared by the rows after it";
    EXPECT_EQ(&rows[6].path.str(), &rows[4].path.str());
    EXPECT_EQ(&rows[6].reference.str(), &rows[1].reference.str()) << "a reference written alike is shared";
    site.currentPage = "C:\\site\\sub\\p.htm";
    site.appendResource(spellings[0], "../pic.gif", ResourceKind::Image);
    EXPECT_EQ(rows[7].reference, "../pic.gif") << "a reference written otherwise keeps its own text";
    EXPECT_EQ(rows[1].reference, "pic.gif");
    site.clearResources();
    site.currentPage = "C:\\site\\p0.htm";
    site.appendResource(spellings[1], "pic.gif", ResourceKind::Image);
    EXPECT_EQ(site.resourceTable[1].path, spellings[1]) << "a clear forgets the kept spellings";
}

// Listed pages and the pages rows name share one index: a page named by rows is not listed, a
// listed page holds no rows, and clearing one list (or both, then listing another page first)
// leaves the other's answers right.
TEST(SiteState, PagesOfRowsAndListedPagesKeepApart) {
    SiteState site;
    site.currentPage = "C:\\site\\index.htm";
    site.appendResource("C:\\site\\a.gif", "a.gif", ResourceKind::Image);
    EXPECT_FALSE(site.hasPage("C:\\site\\index.htm"));
    EXPECT_TRUE(site.appendPageIfNew("C:\\site\\p.htm"));
    EXPECT_TRUE(site.appendPageIfNew("C:\\site\\index.htm"));
    EXPECT_FALSE(site.appendPageIfNew("c:/site/index.htm"));
    EXPECT_FALSE(site.hasResource("C:\\site\\a.gif", "C:\\site\\p.htm"));
    site.clearPages();
    EXPECT_FALSE(site.hasPage("C:\\site\\index.htm"));
    EXPECT_TRUE(site.hasResource("C:\\site\\a.gif", "C:\\site\\index.htm"));
    EXPECT_TRUE(site.appendPageIfNew("C:\\site\\index.htm"));
    site.clearResources();
    EXPECT_TRUE(site.hasPage("C:\\site\\index.htm"));
    EXPECT_FALSE(site.hasResource("C:\\site\\a.gif", "C:\\site\\index.htm"));
    site.clearPages();
    site.appendPage("C:\\site\\first.htm"); // numbered first now, where index.htm was before
    site.appendResource("C:\\site\\b.gif", "b.gif", ResourceKind::Image);
    EXPECT_TRUE(site.hasResource("C:\\site\\b.gif", "C:\\site\\index.htm"));
    EXPECT_FALSE(site.hasResource("C:\\site\\b.gif", "C:\\site\\first.htm"));
}

TEST(SiteState, ClearingEmptiesTheIndexesToo) {
    SiteState site;
    site.appendPage("C:\\site\\p.htm");
    site.appendResource("C:\\a.gif", "a.gif", ResourceKind::Image);
    EXPECT_TRUE(site.hasPage("c:\\site\\p.htm"));
    site.clearPages();
    site.clearResources();
    EXPECT_FALSE(site.hasPage("C:\\site\\p.htm"));
    EXPECT_FALSE(site.hasResource("C:\\a.gif", ""));
    EXPECT_EQ(site.pageList.slotCount(), 2u);
}

} // namespace
} // namespace kestrim

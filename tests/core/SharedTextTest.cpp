#include "core/SharedText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrim {
namespace {

// Copies share one string; every spelling of a text compares equal, in either order; an empty
// text, made or defaulted, is empty.
TEST(SharedText, CopiesShareOneStringAndCompareAsText) {
    const SharedText page(std::string("C:\\site\\index.htm"));
    const SharedText copy = page;
    EXPECT_EQ(&copy.str(), &page.str());
    const std::string spelt = "C:\\site\\index.htm";
    const std::string_view view = spelt;
    EXPECT_TRUE(page == spelt && spelt == page && page == view && view == page);
    EXPECT_TRUE(page == "C:\\site\\index.htm" && "C:\\site\\index.htm" == page);
    EXPECT_TRUE(page != "C:\\site\\other.htm" && page != SharedText("C:\\site\\INDEX.htm"));
    // Two texts made apart are equal by their letters, copies by sharing.
    EXPECT_TRUE(page == copy && page == SharedText(spelt) && SharedText() == SharedText(""));
    EXPECT_TRUE(SharedText().empty() && SharedText("").empty() && SharedText() == "");
    EXPECT_FALSE(page.empty());
    const std::string& asString = page;
    EXPECT_EQ(asString, spelt);
}

// Assignments and moves hand the text on whole: the one moved from is empty, a text assigned to
// itself keeps its letters, and a text replaced lets go of its old one without touching copies.
TEST(SharedText, AssignmentsAndMovesKeepEveryHolderWhole) {
    SharedText a("C:\\site\\a.gif");
    const SharedText keep = a;
    SharedText b = std::move(a);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(&b.str(), &keep.str());
    const SharedText& self = b;
    b = self;
    b = std::move(b);
    EXPECT_EQ(b, "C:\\site\\a.gif");
    b = SharedText("C:\\site\\b.gif");
    a = b;
    b = SharedText();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(a, "C:\\site\\b.gif");
    EXPECT_EQ(keep, "C:\\site\\a.gif");
}

// Rows travel to the conversion's workers: copies made and dropped on several threads at once
// leave the text whole (ThreadSanitizer watches this test).
TEST(SharedText, CopiesMayBeMadeAndDroppedOnAnyThread) {
    const SharedText text("C:\\site\\images\\photo.jpg");
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&text] {
            for (int i = 0; i < 10000; ++i) {
                const SharedText copy = text;
                ASSERT_EQ(copy, "C:\\site\\images\\photo.jpg");
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(text, "C:\\site\\images\\photo.jpg");
}

} // namespace
} // namespace kestrim

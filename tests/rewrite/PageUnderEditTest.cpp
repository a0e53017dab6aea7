/*
 * Checks that a page cut into pieces can be edited through a window of just the pieces a reference
 * needs, with the rest left as it was. The references given at construction decide which pieces a
 * window can pick out. putBack carries edited pieces into the page, and later windows then see
 * them.
 */
#include "rewrite/PageUnderEdit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrim {
namespace {

// Applied to both sides before a window is compared with the page, so that only the other
// characters count.
std::string withoutNuls(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

// A page of many pieces: a hundred pictures, one of them also in a commented-out draft, and a nul
// byte of the user's.
class PageUnderEditTest : public ::testing::Test {
protected:
    PageUnderEditTest() {
        for (int i = 0; i < 100; ++i)
            page += "<P>text " + std::to_string(i) + "<IMG SRC=\"p" + std::to_string(i) + ".gif\" BORDER=0>\n";
        page += "<!-- <IMG SRC=\"p50.gif\"> -->";
        // The length is given because a plain C string would end at the leading nul: one nul and
        // 23 characters make 24.
        page += std::string("\0<A HREF=p50.gif>end</A>", 24);
        for (int i = 0; i < 100; ++i)
            references.push_back("p" + std::to_string(i) + ".gif");
    }
    std::string page;
    std::vector<std::string> references;
};

TEST_F(PageUnderEditTest, AWindowHoldsThePiecesThatShowTheReferenceAndThoseOfTheFirstImgTags) {
    const PageUnderEdit edited(page, references);
    // The page spells the name in lower case, so the lookup has to ignore case.
    const PageUnderEdit::Window window = edited.window("P50.GIF");
    ASSERT_GE(window.pieces.size(), 3u); // the first pictures' piece, p50's and the link's
    EXPECT_EQ(window.pieces.front(), 0u);
    EXPECT_LT(window.page.size(), page.size() / 2);
    // Equal lengths let one position mean the same place in both texts.
    EXPECT_EQ(window.page.size(), window.searched.size());
    EXPECT_NE(window.page.find("<IMG SRC=\"p50.gif\""), std::string::npos);
    EXPECT_NE(window.searched.find("<A HREF=p50.gif>"), std::string::npos);
    EXPECT_EQ(window.page.find("p60.gif"), std::string::npos);
    EXPECT_EQ(edited.text(), page);
}

TEST_F(PageUnderEditTest, AReferenceNotLearntGetsTheWholePage) {
    const PageUnderEdit edited(page, {});
    const PageUnderEdit::Window window = edited.window("p50.gif");
    EXPECT_EQ(withoutNuls(window.page), withoutNuls(page));
    EXPECT_NE(window.page.find("<!-- <IMG SRC=\"p50.gif\"> -->"), std::string::npos);
    EXPECT_EQ(window.searched.find("<!--"), std::string::npos); // the comment is blanked for searching
    EXPECT_EQ(window.page.size(), window.searched.size());
}

TEST_F(PageUnderEditTest, EditsPutBackReachTheTextAndTheNextWindows) {
    PageUnderEdit edited(page, references);
    PageUnderEdit::Window window = edited.window("p7.gif");
    const auto rename = [](std::string text, std::string_view from, std::string_view to) {
        // The search resumes behind the inserted text, so a replacement is not searched again.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // Both texts get the same change, which keeps them equally long although p50.gif is one
    // character longer than p7.gif.
    edited.putBack(window, rename(window.page, "p7.gif", "p50.gif"), rename(window.searched, "p7.gif", "p50.gif"));
    edited.addLineEnds(2);
    const std::string expected = rename(page, "\"p7.gif\"", "\"p50.gif\"") + "\r\n\r\n";
    EXPECT_EQ(edited.text(), expected);
    // The piece that now shows p50.gif is found for it too.
    EXPECT_NE(edited.window("p50.gif").page.find("<P>text 7<IMG SRC=\"p50.gif\""), std::string::npos);
}

} // namespace
} // namespace kestrim

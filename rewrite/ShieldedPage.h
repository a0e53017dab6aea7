#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrim {

// A page under edit whose comments that hide markup (commented-out drafts, conditional comments)
// must reach the written page as they were. The scan does not see what those comments hold, so
// the edits look for their places in `searched`, where the comments are blanked out, and every
// edit is made at the same place in both texts: `page` is the page to write, comments and all.
class ShieldedPage {
public:
    explicit ShieldedPage(std::string page);

    const std::string& page() const { return page_; }
    const std::string& searched() const { return searched_; }

    // Replaces [from, to) by `text` in both texts. The comments that stood there stay, right
    // after the new text.
    void replace(std::size_t from, std::size_t to, std::string_view text);
    void insert(std::size_t at, std::string_view text) { replace(at, at, text); }

private:
    std::string page_;
    std::string searched_;
    std::string shielded_; // per character of page_: 1 inside a comment, 0 outside
};

} // namespace kestrim

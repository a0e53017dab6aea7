#pragma once
#include <string>
#include <string_view>

namespace kestrim::fuzz {

// Rewrites the image tags of a fuzzed page in a temporary site, in overwrite mode. The input is a
// switch byte (bit 0: replacement or low-resolution pass), the page's reference to the image up to
// the first line feed, then the page text. The run must leave exactly the page in the site, end
// every page it writes with CR LF, and leave a page whose reference it did not find unchanged.
class TagRewriteFuzz {
public:
    TagRewriteFuzz();  // makes the temporary directory
    ~TagRewriteFuzz(); // removes it
    TagRewriteFuzz(const TagRewriteFuzz&) = delete;
    TagRewriteFuzz& operator=(const TagRewriteFuzz&) = delete;

    // Empty when all holds, else what failed.
    std::string run(std::string_view bytes);

private:
    std::string host_; // the temporary directory, host form
};

} // namespace kestrim::fuzz

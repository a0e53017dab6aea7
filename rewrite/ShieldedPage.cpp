/*
 * Keeps three strings of equal length in step, so that an offset found in the blanked text is also
 * valid in the page and in the flags.
 */
#include "rewrite/ShieldedPage.h"

#include "scan/PageScan.h"

#include <algorithm>

namespace kestrim {

ShieldedPage::ShieldedPage(std::string page)
    : page_(std::move(page)), searched_(page_), shielded_(page_.size(), '\0') {
    for (const scan::TextRange& comment : scan::markupComments(page_)) {
        std::fill(searched_.begin() + static_cast<std::ptrdiff_t>(comment.begin),
                  searched_.begin() + static_cast<std::ptrdiff_t>(comment.end), ' ');
        std::fill(shielded_.begin() + static_cast<std::ptrdiff_t>(comment.begin),
                  shielded_.begin() + static_cast<std::ptrdiff_t>(comment.end), '\1');
    }
}

void ShieldedPage::replace(std::size_t from, std::size_t to, std::string_view text) {
    // Clamping lets npos stand for the end of the page and turns a reversed range into an empty
    // one.
    to = std::min(to, page_.size());
    from = std::min(from, to);
    std::string kept;
    for (std::size_t i = from; i < to; ++i)
        if (shielded_[i])
            kept += page_[i];
    const std::size_t length = to - from;
    page_.replace(from, length, std::string(text) + kept);
    // Kept comment characters are blanked and flagged anew, so later searches still miss them and
    // later replacements still keep them.
    searched_.replace(from, length, std::string(text) + std::string(kept.size(), ' '));
    shielded_.replace(from, length, std::string(text.size(), '\0') + std::string(kept.size(), '\1'));
}

} // namespace kestrim

/*
 * Derives the page text and ALT size that a test expects from the originals held in memory, not
 * from the files on disk.
 */
#include "tests/run/AutoSite.h"

namespace kestrim::test {

std::string AutoSite::edited(const std::string& page, const std::vector<std::pair<std::string, std::string>>& edits,
                             int writes) const {
    std::string text = originals.at(page);
    // Edits build on each other in order; a `from` that is not found makes replace throw
    // std::out_of_range.
    for (const auto& [from, to] : edits)
        text.replace(text.find(from), from.size(), to);
    for (int i = 0; i < writes; ++i)
        text += "\r\n";
    return text;
}

std::string AutoSite::altKb(const std::string& picture) const {
    return std::to_string(kilobytes(static_cast<std::int64_t>(originals.at(picture).size())));
}

} // namespace kestrim::test

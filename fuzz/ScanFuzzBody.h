#pragma once
#include <string>
#include <string_view>

namespace kestrim::fuzz {

// Runs the page-text operations of a scan (comment stripping, absolute-reference collection,
// attributeValue, both extractors, applets) over arbitrary bytes taken as a page. For texts small
// enough, the tables the positional scans build must equal those of the literal reading.
// Returns an empty text when all holds, else what differed.
std::string runScanFuzzBody(std::string_view bytes);

// Above this size the literal (quadratic) reading is skipped.
inline constexpr std::size_t literalCheckLimit = 8192;

} // namespace kestrim::fuzz

#pragma once
#include <cstddef>
#include <string_view>

namespace kestrim::scan {

// within.find(sought, from), exactly. The names the scan seeks start with letters that are common
// in running text, so a search for the first letter alone stops every few bytes; this one tests
// the first and last letters at sixteen positions at once and compares only where both agree.
// It reads nothing outside `within`.
std::size_t findExact(std::string_view within, std::string_view sought, std::size_t from);

} // namespace kestrim::scan

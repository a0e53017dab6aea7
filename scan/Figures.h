#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrim::scan {

// A whole text read as a decimal number (blanks around it, a sign, digits with an optional
// fraction and exponent); nullopt when any other character is in it or there are no digits. The
// fraction follows a point or a comma, as users of either kind of locale write it ("28,8").
std::optional<double> readDecimal(std::string_view text);

// A number rounded (halves to the even neighbour) into the 16-bit range; nullopt outside it.
std::optional<int> toInteger16(double value);

// Seconds with one decimal ("34.7"), halves rounded away from zero.
std::string formatSeconds(double seconds);
// Digits grouped by thousands, at least four digits: 0 gives "0,000", 1234567 "1,234,567".
std::string formatSiteSize(std::int64_t bytes);
// A text of digits grouped by thousands with commas: "1234567" gives "1,234,567".
std::string groupedDigits(std::string_view digits);

} // namespace kestrim::scan

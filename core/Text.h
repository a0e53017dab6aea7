#pragma once
#include "platform/AsciiText.h"

#include <cstddef>
#include <string>
#include <string_view>

// Text operations shared by scanning and rewriting. Comparisons ignore case (ASCII letters) unless
// a function says otherwise. Internal positions are 0-based with npos for "not found"; only the
// helpers named `...Position` or documented as 1-based use the 1-based convention of page texts.
namespace kestrim {

constexpr std::size_t npos = std::string_view::npos;

using platform::equalsNoCase;
using platform::lowerAscii;
using platform::trimmed;
std::string lowerCopy(std::string_view text);
// Appends the text with ASCII letters lowered.
void appendLowered(std::string& out, std::string_view text);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);
std::size_t findNoCase(std::string_view text, std::string_view sought, std::size_t from = 0);
bool containsNoCase(std::string_view text, std::string_view sought);

// 1-based position of the last occurrence of `sought`, ignoring case; 0 when there is none.
std::size_t lastOccurrence(std::string_view text, std::string_view sought);

enum class CompareMode { Exact = 0, IgnoreCase = 1 };

// Replaces every occurrence in place, never searching inside a replacement; returns the count.
std::size_t replaceAll(std::string& text, std::string_view sought, std::string_view replacement,
                       CompareMode mode = CompareMode::IgnoreCase);

// Trims blanks (spaces only), then drops one leading and one trailing double quote.
std::string_view stripQuotesView(std::string_view text);

// Trims spaces from both ends of `tag` (changing it) and returns the value of the first
// `name=` in it, quoted or not (attributeValueAt).
std::string attributeValue(std::string& tag, std::string_view name);
// The value written at `first` in the text, as after "name=": up to the quote that closes it, a
// ">" or, unquoted, a blank or line end; outer spaces and quotes stripped. "" past the text's end.
std::string_view attributeValueAt(std::string_view text, std::size_t first);

// The leading number of a text as a lenient reader takes it: optional blanks, an optional sign,
// digits, an optional decimal point and digits; no number reads as 0.
double leadingNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour; beyond the range of long long
// the nearest end of it, and NaN gives 0.
long long roundHalfEven(double value);

// The value of a number written with a dot ("-22.5", "+1e2"), whatever the user's locale. Too
// large a value gives infinity and too small a one 0, as the C library's reading does.
double decimalValue(std::string_view number);

// A number written with a dot whatever the locale: with `decimals` places after it, as "%.*f"
// prints, or with at most `digits` significant digits and no trailing zeros, as "%.*g" prints.
std::string fixedText(double value, int decimals);
std::string generalText(double value, int digits);

} // namespace kestrim

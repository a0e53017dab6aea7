/*
 * Reads decimal numbers from text and writes seconds and sizes back as text. The readers answer
 * nullopt for what they cannot take, so callers need no range check of their own; the size text is
 * built through groupedDigits.
 */
#include "scan/Figures.h"

#include "core/Text.h"

#include <cmath>

namespace kestrim::scan {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i, std::size_t& count) {
    while (i < text.size() && isDigit(text[i]))
        ++i, ++count;
    return i;
}

} // namespace

std::optional<double> readDecimal(std::string_view text) {
    text = trimmed(text, " \t");
    if (text.empty())
        return std::nullopt;
    std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    std::size_t digits = 0;
    i = skipDigits(text, i, digits);
    const std::size_t separator = i;
    if (i < text.size() && (text[i] == '.' || text[i] == ','))
        i = skipDigits(text, i + 1, digits);
    // One digit on either side of the separator is enough: "5." and ",5" pass, "." does not.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && lowerAscii(text[i]) == 'e') {
        std::size_t j = i + 1, exponentDigits = 0;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        j = skipDigits(text, j, exponentDigits);
        if (exponentDigits == 0)
            return std::nullopt;
        i = j;
    }
    if (i != text.size())
        return std::nullopt;
    std::string number(text);
    // separator is the index after the leading digits, so only a decimal comma there is swapped:
    // "28,8" becomes "28.8".
    if (separator < number.size() && number[separator] == ',')
        number[separator] = '.';
    const double value = decimalValue(number);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> toInteger16(double value) {
    // The coarse bound keeps huge values away from the integer rounding. The exact range is tested
    // afterwards, as 32767.5 rounds to 32768 and is refused.
    if (!std::isfinite(value) || value > 40000.0 || value < -40000.0)
        return std::nullopt;
    const long long rounded = roundHalfEven(value);
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::string formatSeconds(double seconds) {
    const double tenths = std::round(seconds * 10.0);
    std::string text = fixedText(tenths / 10.0, 1);
    // A small negative such as -0.04 rounds to minus zero.
    if (text == "-0.0")
        text = "0.0";
    return text;
}

std::string formatSiteSize(std::int64_t bytes) {
    const bool negative = bytes < 0;
    // Negating as unsigned also works for the smallest 64-bit value, whose magnitude has no signed
    // form.
    const auto magnitude = static_cast<unsigned long long>(bytes);
    std::string digits = std::to_string(negative ? 0ULL - magnitude : magnitude);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    const std::string grouped = groupedDigits(digits);
    return negative ? "-" + grouped : grouped;
}

std::string groupedDigits(std::string_view digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in "1234567" before the 2
        // and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace kestrim::scan

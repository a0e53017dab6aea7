/*
 * Searches, replaces and cuts up text without regard to ASCII case, and converts numbers to and
 * from text whatever the locale. findNoCase carries the case-blind searching for containsNoCase,
 * replaceAll and attributeValue; the last passes the position after the "=" to attributeValueAt,
 * which ends in stripQuotesView. leadingNumber marks out the characters of a number and leaves the
 * conversion to decimalValue. Functions that return a view point into the caller's text, so that
 * text must outlive the result.
 */
#include "core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kestrim {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

std::string lowerCopy(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

void appendLowered(std::string& out, std::string_view text) {
    // Kept as an offset, since the append may move the buffer; the pointer is taken afterwards.
    const std::size_t start = out.size();
    out.append(text);
    // Branch-free, so that the compiler can fold many characters at a time.
    char* const appended = out.data() + start;
    // The unsigned subtraction wraps for characters below 'A', so one comparison tests both ends
    // of the range: 'Q' (81) gives 16, below 26, and gains 32 to become 'q' (113), while '[' gives
    // 26 and stays.
    std::transform(appended, appended + text.size(), appended, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return static_cast<char>(u + ((static_cast<unsigned char>(u - 'A') < 26u) << 5));
    });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t findNoCase(std::string_view text, std::string_view sought, std::size_t from) {
    if (sought.empty())
        return from <= text.size() ? from : npos;
    // Testing from first keeps the subtraction from wrapping; past this line, last is at least
    // from.
    if (from >= text.size() || sought.size() > text.size() - from)
        return npos;
    const char first = lowerAscii(sought[0]);
    const std::size_t last = text.size() - sought.size();
    // The 0x20 test further down would miss a character such as '[', which it turns into '{'. Here
    // npos, the largest size_t, fails i <= last and so ends the loop.
    if (!isAsciiLetter(first)) {
        // A first character without case: the library's search for it jumps to each candidate.
        for (std::size_t i = text.find(first, from); i <= last; i = text.find(first, i + 1)) {
            if (equalsNoCase(text.substr(i, sought.size()), sought))
                return i;
        }
        return npos;
    }
    // For a lower-case letter, setting the 0x20 bit of a character gives the letter exactly when
    // the character is the letter in either case.
    for (std::size_t i = from; i <= last; ++i) {
        if ((text[i] | 0x20) == first && equalsNoCase(text.substr(i, sought.size()), sought))
            return i;
    }
    return npos;
}

bool containsNoCase(std::string_view text, std::string_view sought) { return findNoCase(text, sought) != npos; }

std::size_t lastOccurrence(std::string_view text, std::string_view sought) {
    if (sought.empty() || sought.size() > text.size())
        return 0;
    if (sought.size() == 1 && !isAsciiLetter(sought[0])) {
        const std::size_t at = text.rfind(sought[0]); // a separator or other caseless character
        return at == npos ? 0 : at + 1;
    }
    const char last = lowerAscii(sought.back());
    // Here end is one past the candidate and stays at least sought.size(), so start cannot wrap.
    // For "xAbab" and "ab", end 5 gives start 3 and the result 4.
    for (std::size_t end = text.size(); end >= sought.size(); --end) {
        if (lowerAscii(text[end - 1]) != last)
            continue;
        const std::size_t start = end - sought.size();
        if (equalsNoCase(text.substr(start, sought.size()), sought))
            return start + 1;
    }
    return 0;
}

std::size_t replaceAll(std::string& text, std::string_view sought, std::string_view replacement, CompareMode mode) {
    if (sought.empty())
        return 0;
    auto find = [&](std::size_t from) {
        return mode == CompareMode::Exact ? text.find(sought, from) : findNoCase(text, sought, from);
    };
    std::size_t count = 0;
    std::string out;
    std::size_t copied = 0;
    // Searching goes on in the untouched original, so a replacement is not searched again and
    // matches do not overlap: "aaa" with "aa" replaced by "b" becomes "ba", count 1.
    for (std::size_t p = find(0); p != npos; p = find(p + sought.size())) {
        out.append(text, copied, p - copied);
        out.append(replacement);
        copied = p + sought.size();
        ++count;
    }
    if (count == 0)
        return 0;
    out.append(text, copied, npos);
    text = std::move(out);
    return count;
}

std::string_view stripQuotesView(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    // Tested for emptiness again because a text of one lone quote is already used up by the step
    // above.
    if (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return text;
}

std::string attributeValue(std::string& tag, std::string_view name) {
    if (const std::string_view kept = trimmed(tag); kept.size() != tag.size())
        tag = std::string(kept);
    const std::string sought = std::string(name) + "=";
    const std::size_t at = findNoCase(tag, sought);
    return at == npos ? std::string() : std::string(attributeValueAt(tag, at + sought.size()));
}

std::string_view attributeValueAt(std::string_view text, std::size_t first) {
    if (first >= text.size())
        return {};
    const bool quoted = text[first] == '"';
    // Starts past the first character so that an opening quote does not end the value at once.
    // From "a b.gif" in quotes the blank is kept; unquoted, a.gif width=3 stops after a.gif.
    std::size_t stop = first + 1;
    for (; stop < text.size(); ++stop) {
        const char c = text[stop];
        if (c == '"' || c == '>')
            break;
        if (!quoted && (c == ' ' || c == '\r' || c == '\n'))
            break;
    }
    return stripQuotesView(text.substr(first, stop - first));
}

double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    // Digits on both sides of the point count together, so ".5" is a number while "-." is not.
    // "-12.5px" passes on "-12.5", and "1e3" reads as 1 because no exponent is taken.
    if (digits == 0)
        return 0.0;
    return decimalValue(text.substr(start, i - start));
}

long long roundHalfEven(double value) {
    // Beyond the range of long long (and for NaN) the conversion would be undefined.
    constexpr double limit = 9223372036854775807.0; // 2^63, the first double past the range
    // NaN fails both range comparisons below, so it has to be caught before the cast.
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<long long>::max();
    // Strictly less, because -2^63 is itself a valid long long.
    if (value < -limit)
        return std::numeric_limits<long long>::min();
    // In the default rounding mode nearbyint takes 2.5 to 2 and 3.5 to 4.
    return static_cast<long long>(std::nearbyint(value));
}

double decimalValue(std::string_view number) {
    // std::from_chars accepts a leading minus but no plus.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc())
        return value;
    if (error != std::errc::result_out_of_range)
        return 0.0;
    // An out-of-range result leaves value unset, so the text itself must tell overflow from
    // underflow. With an exponent its sign decides: "1e-999" gives 0, "-1e999" minus infinity.
    // Without one, a nonzero digit before the point means too large.
    const bool negative = !number.empty() && number.front() == '-';
    const std::size_t exponent = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, std::min(number.find('.'), exponent));
    const bool tiny = exponent != std::string_view::npos
                          ? number.substr(exponent + 1).starts_with('-')
                          : mantissa.find_first_of("123456789") == std::string_view::npos;
    const double magnitude = tiny ? 0.0 : HUGE_VAL;
    return negative ? -magnitude : magnitude;
}

namespace {
std::string numberText(double value, std::chars_format format, int precision) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    // A text that does not fit the buffer comes back empty, not cut short.
    return error == std::errc() ? std::string(buffer, end) : std::string();
}
} // namespace

std::string fixedText(double value, int decimals) {
    return numberText(value, std::chars_format::fixed, decimals);
}

std::string generalText(double value, int digits) {
    return numberText(value, std::chars_format::general, digits);
}

} // namespace kestrim

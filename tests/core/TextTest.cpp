/*
 * Checks the text and number helpers of core/Text.h against fixed inputs and results. The two
 * searches count differently: lastOccurrence gives a 1-based position with 0 for no match,
 * findNoCase a 0-based index with npos. replaceAll and attributeValue change the string they are
 * given, so the case tables hand them a copy. The number tests cover lenient reading, the locale,
 * values out of range and rounding to even.
 */
#include "core/Text.h"
#include "tests/support/GermanNumbers.h"

#include <cmath>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrim {
namespace {

// In "Logo.GIF.gif" the text ".GIF" matches at 5 and, ignoring case, at 9, and the rightmost wins.
// A sought text that is longer than the text counts as not found.
TEST(LastOccurrence, FindsFromTheRightIgnoringCase) {
    EXPECT_EQ(lastOccurrence("a\\b\\c", "\\"), 4u);
    EXPECT_EQ(lastOccurrence("Logo.GIF.gif", ".GIF"), 9u);
    EXPECT_EQ(lastOccurrence("abc\\", "\\"), 4u);
    EXPECT_EQ(lastOccurrence("abc", "x"), 0u);
    EXPECT_EQ(lastOccurrence("ab", "abc"), 0u);
    EXPECT_EQ(lastOccurrence("", "a"), 0u);
}

TEST(ReplaceAll, CountsEachOriginalOccurrenceOnce) {
    struct Case {
        std::string text, sought, replacement;
        CompareMode mode;
        std::string expected;
        std::size_t count;
    };
    // Replaced text is not searched again: "aXa" with "a" made "aa" ends as "aaXaa" with a count
    // of 2, where a rescan would keep finding new matches. An empty sought text matches nothing
    // and leaves the text alone.
    const Case cases[] = {
        {"a/b/c", "/", "\\", CompareMode::Exact, "a\\b\\c", 2},
        {"aXa", "a", "aa", CompareMode::Exact, "aaXaa", 2}, // replacement holds the sought text
        {"SRC src", "src", "x", CompareMode::IgnoreCase, "x x", 2},
        {"SRC src", "src", "x", CompareMode::Exact, "SRC x", 1},
        {"\\\\a\\\\", "\\\\", "\\", CompareMode::Exact, "\\a\\", 2},
        {"abc", "", "x", CompareMode::Exact, "abc", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(replaceAll(text, c.sought, c.replacement, c.mode), c.count) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// Only spaces and double quotes are stripped; tabs and single quotes stay. A lone quote is both
// first and last character, so it must be removed just once, leaving an empty result.
TEST(StripQuotes, TrimsSpacesAndOneQuoteEachEnd) {
    EXPECT_EQ(stripQuotesView("  \"a b\"  "), "a b");
    EXPECT_EQ(stripQuotesView("\"\"x\"\""), "\"x\"");
    EXPECT_EQ(stripQuotesView("a\"b"), "a\"b");
    EXPECT_EQ(stripQuotesView("'x'"), "'x'");
    EXPECT_EQ(stripQuotesView("\tx\t"), "\tx\t");
    EXPECT_EQ(stripQuotesView("\""), "");
}

TEST(AttributeValue, FollowsTheScanRules) {
    struct Case {
        std::string tag, name, value;
    };
    // An unquoted value ends at a space, a line break or ">", a quoted one may hold spaces but
    // still ends at ">". The "=" must follow the name directly, so "src = " yields nothing.
    const Case cases[] = {
        {"<IMG LOWSRC=\"lo.gif\" SRC=\"hi.gif\">", "src", "lo.gif"}, // "src" inside "lowsrc" comes first
        {"<img src=\"my pic.gif\">", "src", "my pic.gif"},
        {"<img src=pic.gif>", "src", "pic.gif"},
        {"<img src=pic.gif alt=x>", "SRC", "pic.gif"},
        {"<img src=\"a>b.gif\">", "src", "a"},
        {"<img src = \"a.gif\">", "src", ""},
        {"<img src='a.gif'>", "src", "'a.gif'"},
        {"src=\"unterminated", "src", "unterminated"},
        {"src=", "src", ""},
        {"<img alt=x>", "src", ""},
        {"src=a\r\nb", "src", "a"},
    };
    for (const auto& c : cases) {
        std::string tag = c.tag;
        EXPECT_EQ(attributeValue(tag, c.name), c.value) << c.tag;
    }
}

TEST(AttributeValue, TrimsTheCallersText) {
    std::string tag = "  src=a.gif  ";
    attributeValue(tag, "src");
    EXPECT_EQ(tag, "src=a.gif");
}

TEST(LeadingNumber, ReadsLikeALenientNumberParser) {
    EXPECT_DOUBLE_EQ(leadingNumber("80"), 80);
    EXPECT_DOUBLE_EQ(leadingNumber("70%"), 70);
    EXPECT_DOUBLE_EQ(leadingNumber(" 22.5"), 22.5);
    EXPECT_DOUBLE_EQ(leadingNumber("30kb"), 30);
    EXPECT_DOUBLE_EQ(leadingNumber("%"), 0);
    EXPECT_DOUBLE_EQ(leadingNumber(""), 0);
    EXPECT_DOUBLE_EQ(leadingNumber("-5"), -5);
}

TEST(Numbers, AreReadAndWrittenWithADotWhateverTheLocale) {
    const test::GermanNumbers german;
    if (!german.available())
        GTEST_SKIP() << "no German locale on this system";
    // German text uses a decimal comma, so a reader that followed the locale would stop at the dot
    // and give 28.
    EXPECT_DOUBLE_EQ(leadingNumber("28.8"), 28.8);
    EXPECT_DOUBLE_EQ(decimalValue("+1.5e2"), 150);
    // 213.25 is exact in binary, so this is a true tie and goes to the even digit, 213.2.
    EXPECT_EQ(fixedText(213.25, 1), "213.2");
    EXPECT_EQ(generalText(22.5, 15), "22.5");
}

TEST(Numbers, OutOfRangeValuesReadAsTheCLibraryReadsThem) {
    EXPECT_EQ(decimalValue("1e999"), HUGE_VAL);
    EXPECT_EQ(decimalValue("-1e999"), -HUGE_VAL);
    EXPECT_EQ(decimalValue("1e-999"), 0.0);
    // Long plain digits must overflow and underflow just as a large exponent does.
    EXPECT_EQ(decimalValue(std::string(400, '9')), HUGE_VAL);
    EXPECT_EQ(decimalValue("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(RoundHalfEven, GoesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(30.5), 30);
    EXPECT_EQ(roundHalfEven(31.5), 32);
    EXPECT_EQ(roundHalfEven(30.6), 31);
    EXPECT_EQ(roundHalfEven(-0.5), 0);
}

TEST(RoundHalfEven, EndsAtTheEdgesOfItsRange) {
    // A long long ends near 9.2e18, and converting a larger double to it is undefined in C++, so
    // the result is clamped first. NaN has no nearest end and gives 0.
    EXPECT_EQ(roundHalfEven(1e22), std::numeric_limits<long long>::max());
    EXPECT_EQ(roundHalfEven(-1e22), std::numeric_limits<long long>::min());
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::infinity()), std::numeric_limits<long long>::max());
    EXPECT_EQ(roundHalfEven(std::nan("")), 0);
}

TEST(FindNoCase, HandlesBoundaries) {
    EXPECT_EQ(findNoCase("abcABC", "abc", 1), 3u);
    EXPECT_EQ(findNoCase("abc", "abcd"), npos);
    EXPECT_EQ(findNoCase("abc", "c", 3), npos);
}

TEST(FindNoCase, ACaselessFirstCharacterFindsTheSameAsALetter) {
    EXPECT_EQ(findNoCase("a.gif x.GIF", ".gif", 2), 7u);
    // The dots at 0 and 1 are false starts: the second matches ".g" and then fails, and the search
    // must go on to 3.
    EXPECT_EQ(findNoCase("..g.GIF", ".gif"), 3u);
    EXPECT_EQ(findNoCase("x.gi", ".gif"), npos);
    EXPECT_EQ(findNoCase("://", "://", 1), npos);
    EXPECT_EQ(lastOccurrence("a/b\\c/", "/"), 6u);
    EXPECT_EQ(lastOccurrence("A", "a"), 1u);
}

TEST(AppendLowered, LowersOnlyTheAppendedText) {
    std::string out = "AB";
    appendLowered(out, "Cd\\E");
    EXPECT_EQ(out, "ABcd\\e");
    EXPECT_EQ(stripQuotesView("  \"x y\"  "), "x y");
}

} // namespace
} // namespace kestrim

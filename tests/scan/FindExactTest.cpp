/*
 * Compares two searches with the standard string_view find on thousands of random texts: findExact
 * on the text as it stands, and FoldedText::find against a lowercased copy cut at the given end.
 * RandomTexts supplies both the texts and the needles, drawn from one engine, so adding or
 * removing a draw changes each case after it.
 */
#include "scan/FindExact.h"

#include "core/Text.h"
#include "scan/FoldedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace kestrim::scan {
namespace {

// Texts of few letters make matches, near-matches and overlapping matches frequent; their
// lengths straddle the sixteen-byte blocks the search reads.
class RandomTexts {
  public:
    std::string text(std::string_view alphabet, std::size_t maxLength) {
        return letters(alphabet, pick(0, maxLength));
    }
    // Half the time a piece of the text itself (often its very start or end), else any letters.
    std::string needle(std::string_view text, std::string_view alphabet) {
        // The length is at least 1, so no needle is empty, and up to 20, so some are longer than
        // one sixteen-byte block.
        const std::size_t length = pick(1, 20);
        if (pick(0, 1) == 0 || text.size() < length)
            return letters(alphabet, length);
        // A quarter of the cut pieces come from the very start, a quarter from the very end, and
        // the rest from a random place. The size check above keeps these subtractions from
        // wrapping below zero.
        const std::size_t kind = pick(0, 3);
        const std::size_t at = kind == 0 ? 0 : kind == 1 ? text.size() - length : pick(0, text.size() - length);
        return std::string(text.substr(at, length));
    }
    // Both bounds are included, and low must not exceed high.
    std::size_t pick(std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(engine_);
    }

  private:
    // The alphabet must hold at least one letter, or size() - 1 wraps round.
    std::string letters(std::string_view alphabet, std::size_t length) {
        std::string made(length, ' ');
        for (char& c : made)
            c = alphabet[pick(0, alphabet.size() - 1)];
        return made;
    }
    // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
    std::mt19937 engine_{20261214};
};

TEST(FindExactTest, FindsWhatStringViewFindFinds) {
    RandomTexts random;
    for (const std::string_view alphabet : {"ab", "abs", "sr=c \"<"}) {
        for (int round = 0; round < 1500; ++round) {
            const std::string made = random.text(alphabet, 90);
            // A buffer of exactly the text's size: a read past its end is caught under the sanitizer.
            const auto exact = std::make_unique<char[]>(made.size());
            std::copy(made.begin(), made.end(), exact.get());
            const std::string_view text(exact.get(), made.size());
            for (int query = 0; query < 12; ++query) {
                const std::string sought = random.needle(text, alphabet);
                // The starts rotate: the beginning, a random place up to two past the end, and the
                // last place where the needle still fits. The min gives 0 when the needle is
                // longer than the text, where a plain subtraction would wrap.
                const std::size_t from =
                    query % 3 == 0 ? 0 : query % 3 == 1 ? random.pick(0, text.size() + 2)
                                                        : text.size() - std::min(text.size(), sought.size());
                ASSERT_EQ(findExact(text, sought, from), text.find(sought, from))
                    << "text \"" << text << "\" sought \"" << sought << "\" from " << from;
            }
        }
    }
}

TEST(FindExactTest, FoldedSearchStopsAtTheEndItIsGiven) {
    RandomTexts random;
    for (int round = 0; round < 1500; ++round) {
        const std::string made = random.text("aAbB<>", 70);
        const FoldedText folded(made);
        const std::string lowered = lowerCopy(made);
        for (int query = 0; query < 12; ++query) {
            const std::string sought = random.needle(made, "abAB");
            const std::size_t from = random.pick(0, made.size() + 1);
            // The end may fall before from or one past the text; every fourth query sets no end at
            // all.
            const std::size_t end = query % 4 == 0 ? std::string_view::npos : random.pick(0, made.size() + 1);
            // Cutting the reference text at the end means that a match must lie wholly before it,
            // not merely start there.
            const std::string_view within = std::string_view(lowered).substr(0, std::min(end, lowered.size()));
            ASSERT_EQ(folded.find(sought, from, end), within.find(lowerCopy(sought), from))
                << "text \"" << made << "\" sought \"" << sought << "\" from " << from << " end " << end;
        }
    }
}

} // namespace
} // namespace kestrim::scan

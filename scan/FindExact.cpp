#include "scan/FindExact.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrim::scan {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The plain search: each first letter, then the second in place before the rest.
std::size_t findByFirstLetter(std::string_view within, std::string_view sought, std::size_t from) {
    const std::string_view rest = sought.substr(1);
    for (std::size_t at = within.find(sought[0], from); at != npos && within.size() - at >= sought.size();
         at = within.find(sought[0], at + 1)) {
        if (within[at + 1] == rest[0] && within.substr(at + 1, rest.size()) == rest)
            return at;
    }
    return npos;
}

#if defined(__SSE2__)

// Bit i set (i < 16): position base + i holds the first letter and position base + i + last the last one.
// Reads [base, base + last + 16), which the caller keeps inside the text.
unsigned candidates(const char* base, std::size_t last, __m128i firstLetter, __m128i lastLetter) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + last));
    const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(starts, firstLetter), _mm_cmpeq_epi8(ends, lastLetter));
    return static_cast<unsigned>(_mm_movemask_epi8(both));
}

// The first candidate whose middle matches too, as an offset from base; npos if none.
std::size_t confirmed(const char* base, unsigned mask, std::string_view sought) {
    for (; mask != 0; mask &= mask - 1) {
        const auto bit = static_cast<std::size_t>(std::countr_zero(mask));
        if (sought.size() <= 2 || std::memcmp(base + bit + 1, sought.data() + 1, sought.size() - 2) == 0)
            return bit;
    }
    return npos;
}

std::size_t findByBlocks(std::string_view within, std::string_view sought, std::size_t from) {
    constexpr std::size_t block = 16;
    const std::size_t last = sought.size() - 1;
    const std::size_t finalStart = within.size() - sought.size(); // the last position a match can start
    if (finalStart < block - 1)
        return findByFirstLetter(within, sought, from);
    const char* text = within.data();
    const __m128i firstLetter = _mm_set1_epi8(sought.front());
    const __m128i lastLetter = _mm_set1_epi8(sought.back());
    std::size_t at = from;
    // Two blocks a step while they fit, then one.
    for (; finalStart >= 2 * block - 1 && at <= finalStart - (2 * block - 1); at += 2 * block) {
        const unsigned both = candidates(text + at, last, firstLetter, lastLetter) |
                              candidates(text + at + block, last, firstLetter, lastLetter) << block;
        const std::size_t found = both == 0 ? npos : confirmed(text + at, both, sought);
        if (found != npos)
            return at + found;
    }
    for (; at <= finalStart - (block - 1); at += block) {
        const std::size_t found = confirmed(text + at, candidates(text + at, last, firstLetter, lastLetter), sought);
        if (found != npos)
            return at + found;
    }
    if (at > finalStart)
        return npos;
    // The remaining starts [at, finalStart] lie in the block ending at finalStart; the starts
    // before `at` in that block were looked at already.
    const std::size_t base = finalStart - (block - 1);
    const unsigned unseen = candidates(text + base, last, firstLetter, lastLetter) & (~0u << (at - base));
    const std::size_t found = confirmed(text + base, unseen, sought);
    return found == npos ? npos : base + found;
}

#endif

} // namespace

std::size_t findExact(std::string_view within, std::string_view sought, std::size_t from) {
    if (sought.size() < 2)
        return within.find(sought, from);
    if (from >= within.size() || within.size() - from < sought.size())
        return npos;
#if defined(__SSE2__)
    return findByBlocks(within, sought, from);
#else
    return findByFirstLetter(within, sought, from);
#endif
}

} // namespace kestrim::scan

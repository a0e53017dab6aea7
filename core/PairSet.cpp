/*
 * Packs two 32-bit numbers into one word and keeps it in a hash table with linear probing.
 * Insertion grows the table before it probes, so a probe ends at the pair or at an empty slot.
 */
#include "core/PairSet.h"

namespace kestrim {
namespace {

std::uint64_t pairOf(std::uint32_t first, std::uint32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

// Spreads the bits of a pair over the whole word, so that neighbouring numbers land far apart.
std::size_t hashOf(std::uint64_t pair) {
    pair ^= pair >> 33;
    pair *= 0xff51afd7ed558ccdULL;
    pair ^= pair >> 33;
    return static_cast<std::size_t>(pair);
}

} // namespace

std::size_t PairSet::slotOf(std::uint64_t pair) const {
    // The size is a power of two, so with 16 slots the mask is 15 and slot 15 wraps to 0.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(pair) & mask;; i = (i + 1) & mask)
        if (slots_[i] == empty || slots_[i] == pair)
            return i;
}

bool PairSet::contains(std::uint32_t first, std::uint32_t second) const {
    const std::uint64_t pair = pairOf(first, second);
    // With no slots yet the mask would wrap round, so the count is tested first.
    return count_ != 0 && slots_[slotOf(pair)] == pair;
}

bool PairSet::insert(std::uint32_t first, std::uint32_t second) {
    // With 16 slots the ninth pair gives 18 > 16 and doubles the table.
    if (2 * (count_ + 1) > slots_.size())
        grow();
    const std::uint64_t pair = pairOf(first, second);
    std::uint64_t& slot = slots_[slotOf(pair)];
    if (slot == pair)
        return false;
    slot = pair;
    ++count_;
    return true;
}

void PairSet::clear() {
    slots_.assign(slots_.size(), empty);
    count_ = 0;
}

void PairSet::grow() {
    std::vector<std::uint64_t> old(slots_.empty() ? 16 : 2 * slots_.size(), empty);
    old.swap(slots_);
    // Slots depend on the mask, so pairs are placed anew.
    for (const std::uint64_t pair : old)
        if (pair != empty)
            slots_[slotOf(pair)] = pair;
}

} // namespace kestrim

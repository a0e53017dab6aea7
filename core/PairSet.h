#pragma once
#include <cstdint>
#include <vector>

namespace kestrim {

// A set of pairs of numbers below 2^32 (the numbers a KeyIndex gives its keys), each kept in one
// word of a flat table: a lookup reads one slot or a few neighbours, and a million pairs take a
// few megabytes.
class PairSet {
  public:
    bool contains(std::uint32_t first, std::uint32_t second) const;
    // Adds the pair; false when it was already there.
    bool insert(std::uint32_t first, std::uint32_t second);
    // Empties the set and keeps its room.
    void clear();
    std::size_t size() const { return count_; }

  private:
    static constexpr std::uint64_t empty = ~std::uint64_t{0}; // never a pair: numbers stay below 2^32 - 1
    std::size_t slotOf(std::uint64_t pair) const;
    void grow();

    std::vector<std::uint64_t> slots_; // a power of two in size, at most half full
    std::size_t count_ = 0;
};

} // namespace kestrim

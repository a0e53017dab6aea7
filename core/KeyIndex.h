#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrim {

// A set of texts kept in a few large blocks, found through a flat table of their hashes: adding or
// finding a key allocates nothing but the occasional growth, and a lookup reads one slot or a few
// neighbours instead of walking a chain of separately allocated nodes.
class KeyIndex {
  public:
    bool contains(std::string_view key) const;
    // The key's number (see numberOf), or npos when it is not there.
    std::size_t find(std::string_view key) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Adds the key; false when it was already there.
    bool insert(std::string_view key);
    // The key's number (keys are numbered 0, 1, 2... in the order they were added), adding it
    // when it is not there; `added` tells which. Past maxKeys keys it throws std::length_error,
    // as a full vector does.
    std::size_t numberOf(std::string_view key, bool& added);
    // Empties the set and keeps its room for the next opening.
    void clear();
    std::size_t size() const { return count_; }
    // Numbers stay below this, so that a slot holds one in 32 bits beside a 32-bit hash.
    static constexpr std::size_t maxKeys = std::size_t{1} << 31;

  private:
    // A site's indexes hold tens of thousands of keys each, and a table that fits the cache is
    // what keeps a lookup quick: a slot holds half the key's hash, its number and where its text
    // is, so that finding a key reads the slot and the text and nothing in between.
    struct Slot {
        std::uint32_t hash = 0; // the low half of the key's hash, which also places the slot
        std::uint32_t number = empty;
        std::uint64_t at = 0; // where the key's record begins: its block (high half) and place in it
    };
    static constexpr std::uint32_t empty = ~std::uint32_t{0};

    // Each key is kept as a record, its length and then its text, wholly inside one block. Blocks
    // never move: the keys of a large site are never copied to a longer block, nor held twice
    // while that happens.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    static constexpr std::size_t blockBytes = std::size_t{1} << 16;
    std::string_view keyAt(std::uint64_t at) const;
    // Copies the key's record into the blocks and says where it begins.
    std::uint64_t store(std::string_view key);
    // The slot that holds the key, or the empty slot where it would go.
    std::size_t slotOf(std::string_view key, std::uint32_t hash) const;
    void grow();

    std::vector<Slot> slots_; // a power of two in size (at most 2^32), at most half full
    std::vector<Block> blocks_;
    std::size_t filling_ = 0; // the block that records go to
    std::size_t used_ = 0;    // its bytes taken
    std::size_t count_ = 0;
};

} // namespace kestrim

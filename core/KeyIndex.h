#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrim {

// A set of texts kept in one block, found through a flat table of their hashes: adding or finding
// a key allocates nothing but the occasional growth, and a lookup reads one slot or a few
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
    // when it is not there; `added` tells which.
    std::size_t numberOf(std::string_view key, bool& added);
    // Empties the set and keeps its room for the next opening.
    void clear();
    std::size_t size() const { return count_; }

  private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t at = empty; // where the key starts in keys_
        std::size_t length = 0;
        std::size_t number = 0;
    };
    static constexpr std::size_t empty = static_cast<std::size_t>(-1);

    // The slot that holds the key, or the empty slot where it would go.
    std::size_t slotOf(std::string_view key, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> slots_; // a power of two in size, at most half full
    std::string keys_;
    std::size_t count_ = 0;
};

} // namespace kestrim

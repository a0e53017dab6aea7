/*
 * Gives each distinct key a number, counting from 0 in order of first insertion, and finds it
 * again by hash. The slot table uses open addressing and holds numbers, hashes and positions; the
 * key bytes lie in separate blocks, so growing the table moves no keys. Insertion goes through
 * numberOf, which makes room, probes, then stores.
 */
#include "core/KeyIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace kestrim {
namespace {

std::uint32_t hashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

} // namespace

// The upper half of the position is the block, the lower half the offset in it. The length is
// copied out because records follow each other unaligned.
std::string_view KeyIndex::keyAt(std::uint64_t at) const {
    const char* const record = blocks_[at >> 32].bytes.get() + (at & 0xffffffffu);
    std::size_t length = 0;
    std::memcpy(&length, record, sizeof length);
    return std::string_view(record + sizeof length, length);
}

// A record longer than a block gets a block of its own size.
std::uint64_t KeyIndex::store(std::string_view key) {
    std::size_t length = key.size();
    // Keeps the record's size, length prefix included, within 32 bits.
    if (length > 0xffffffffu - 2 * sizeof length)
        throw std::length_error("KeyIndex: key too long");
    const std::size_t bytes = sizeof length + length;
    if (blocks_.empty() || used_ + bytes > blocks_[filling_].size) {
        if (!blocks_.empty())
            ++filling_;
        used_ = 0;
        const std::size_t size = std::max(bytes, blockBytes);
        // After clear, blocks from before are filled again; one too small for this record is
        // replaced.
        if (filling_ == blocks_.size())
            blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), size});
        else if (blocks_[filling_].size < bytes)
            blocks_[filling_] = Block{std::make_unique_for_overwrite<char[]>(size), size};
    }
    char* const record = blocks_[filling_].bytes.get() + used_;
    std::memcpy(record, &length, sizeof length);
    if (length != 0) // an empty view may point nowhere
        std::memcpy(record + sizeof length, key.data(), length);
    const std::uint64_t at = (static_cast<std::uint64_t>(filling_) << 32) | used_;
    used_ += bytes;
    return at;
}

// Needs a table whose size is a power of two, for the mask, and at least one empty slot, or the
// search for an absent key would not end.
std::size_t KeyIndex::slotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.number == empty || (slot.hash == hash && keyAt(slot.at) == key))
            return i;
    }
}

bool KeyIndex::contains(std::string_view key) const { return find(key) != npos; }

std::size_t KeyIndex::find(std::string_view key) const {
    // Before the first insertion there is no table to probe.
    if (count_ == 0)
        return npos;
    const Slot& slot = slots_[slotOf(key, hashOf(key))];
    return slot.number == empty ? npos : slot.number;
}

bool KeyIndex::insert(std::string_view key) {
    bool added = false;
    numberOf(key, added);
    return added;
}

std::size_t KeyIndex::numberOf(std::string_view key, bool& added) {
    // Keeps the table at most half full: 16 slots take 8 keys, and the ninth doubles them. This
    // must precede the probe, as growing would leave the slot reference dangling.
    if (2 * (size() + 1) > slots_.size()) {
        if (size() >= maxKeys)
            throw std::length_error("KeyIndex: too many keys");
        grow();
    }
    const std::uint32_t hash = hashOf(key);
    Slot& slot = slots_[slotOf(key, hash)];
    added = slot.number == empty;
    if (added) {
        // The slot is written only once store returns, so a key refused for its length leaves it
        // empty.
        slot = Slot{hash, static_cast<std::uint32_t>(count_), store(key)};
        ++count_;
    }
    return slot.number;
}

void KeyIndex::clear() {
    // The table and blocks keep their memory, but numbering restarts at 0 and old key bytes will
    // be overwritten.
    std::fill(slots_.begin(), slots_.end(), Slot{});
    filling_ = 0;
    used_ = 0;
    count_ = 0;
}

// A slot keeps only the low half of its key's hash, which is all that placing it in a table of at
// most 2^32 slots takes.
void KeyIndex::grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number == empty)
            continue;
        std::size_t i = slot.hash & mask;
        // The keys are already distinct, so any empty slot will do without comparing them.
        while (slots_[i].number != empty)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

} // namespace kestrim

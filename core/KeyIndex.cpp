/*
 * Looks keys up by open addressing: slotOf starts at the hash's low bits and steps on, wrapping
 * round, until it meets the key or an empty slot. Keys are never removed singly, so an empty slot
 * proves the key absent.
 */
#include "core/KeyIndex.h"

#include <functional>

namespace kestrim {
namespace {

std::uint64_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

} // namespace

// Needs a table with an empty slot, or the loop would not end; find's count check and numberOf's
// growth see to that.
std::size_t KeyIndex::slotOf(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        // The free mark is in `at`, not in the length, so an empty text can be a key.
        if (slot.at == empty)
            return i;
        if (slot.hash == hash && std::string_view(keys_).substr(slot.at, slot.length) == key)
            return i;
    }
}

bool KeyIndex::contains(std::string_view key) const { return find(key) != npos; }

std::size_t KeyIndex::find(std::string_view key) const {
    if (count_ == 0)
        return npos;
    const Slot& slot = slots_[slotOf(key, hashOf(key))];
    return slot.at == empty ? npos : slot.number;
}

bool KeyIndex::insert(std::string_view key) {
    bool added = false;
    numberOf(key, added);
    return added;
}

std::size_t KeyIndex::numberOf(std::string_view key, bool& added) {
    // Grows before the slot is chosen, as growing moves slots. The ninth key makes 18 > 16 and
    // doubles the table to 32.
    if (2 * (count_ + 1) > slots_.size())
        grow();
    const std::uint64_t hash = hashOf(key);
    Slot& slot = slots_[slotOf(key, hash)];
    added = slot.at == empty;
    if (added) {
        slot = Slot{hash, keys_.size(), key.size(), count_};
        keys_.append(key);
        ++count_;
    }
    return slot.number;
}

void KeyIndex::clear() {
    for (Slot& slot : slots_)
        slot = Slot{};
    keys_.clear();
    count_ = 0;
}

void KeyIndex::grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    // Keys are distinct and their hashes stored, so nothing is compared or hashed again.
    for (const Slot& slot : old) {
        if (slot.at == empty)
            continue;
        std::size_t i = static_cast<std::size_t>(slot.hash) & mask;
        while (slots_[i].at != empty)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

} // namespace kestrim

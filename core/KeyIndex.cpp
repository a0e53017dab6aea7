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

std::string_view KeyIndex::keyAt(std::size_t at) const {
    std::size_t length = 0;
    std::memcpy(&length, keys_.data() + at, sizeof length);
    return std::string_view(keys_).substr(at + sizeof length, length);
}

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
    if (2 * (size() + 1) > slots_.size()) {
        if (size() >= maxKeys)
            throw std::length_error("KeyIndex: too many keys");
        grow();
    }
    const std::uint32_t hash = hashOf(key);
    Slot& slot = slots_[slotOf(key, hash)];
    added = slot.number == empty;
    if (added) {
        slot = Slot{hash, static_cast<std::uint32_t>(count_), keys_.size()};
        const std::size_t length = key.size();
        keys_.append(reinterpret_cast<const char*>(&length), sizeof length);
        keys_.append(key);
        ++count_;
    }
    return slot.number;
}

void KeyIndex::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    keys_.clear();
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
        while (slots_[i].number != empty)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

} // namespace kestrim

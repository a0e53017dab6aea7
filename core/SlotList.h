#pragma once
#include <cstddef>
#include <vector>

namespace kestrim {

// The growable list layout every site list shares: the empty form has two empty slots, 0 and 1;
// appending fills the last slot and adds a new empty one. Slot 0 therefore stays empty, entries
// occupy slots 1..n and slot n+1 is empty. Loops run over every slot and pass over empty ones.
template <typename T>
class SlotList {
public:
    SlotList() : slots_(2) {}

    void clear() { slots_.assign(2, T{}); }
    void append(T value) {
        slots_.back() = std::move(value);
        slots_.emplace_back();
    }

    std::size_t slotCount() const { return slots_.size(); }
    std::size_t lastSlot() const { return slots_.size() - 1; }
    std::size_t entryCount() const { return slots_.size() - 2; }
    bool validSlot(std::size_t i) const { return i < slots_.size(); }

    T& operator[](std::size_t i) { return slots_[i]; }
    const T& operator[](std::size_t i) const { return slots_[i]; }

    auto begin() { return slots_.begin(); }
    auto end() { return slots_.end(); }
    auto begin() const { return slots_.begin(); }
    auto end() const { return slots_.end(); }

private:
    std::vector<T> slots_;
};

} // namespace kestrim

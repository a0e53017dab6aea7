#pragma once
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace kestrim {

// The growable list layout every site list shares: the empty form has two empty slots, 0 and 1;
// appending fills the last slot and adds a new empty one. Slot 0 therefore stays empty, entries
// occupy slots 1..n and slot n+1 is empty. Loops run over every slot and pass over empty ones.
//
// Slots live in fixed blocks that never move: a list of hundreds of thousands of rows grows
// without copying the rows it already holds. Slots past the last are always empty.
template <typename T>
class SlotList {
    static constexpr std::size_t blockBits = 8;
    static constexpr std::size_t blockSize = std::size_t{1} << blockBits;

public:
    template <typename List, typename Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;
        Iterator(List* list, std::size_t slot) : list_(list), slot_(slot) {}
        Value& operator*() const { return (*list_)[slot_]; }
        Value* operator->() const { return &(*list_)[slot_]; }
        Iterator& operator++() {
            ++slot_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++slot_;
            return before;
        }
        bool operator==(const Iterator& other) const { return slot_ == other.slot_; }
        bool operator!=(const Iterator& other) const { return slot_ != other.slot_; }

    private:
        List* list_;
        std::size_t slot_;
    };
    using iterator = Iterator<SlotList, T>;
    using const_iterator = Iterator<const SlotList, const T>;

    SlotList() { reserveSlot(1); }
    SlotList(const SlotList& other) { *this = other; }
    // A list moved from holds no slots until it is cleared or appended to.
    SlotList(SlotList&& other) noexcept : blocks_(std::move(other.blocks_)), size_(other.size_) { other.size_ = 0; }
    SlotList& operator=(SlotList&& other) noexcept {
        blocks_ = std::move(other.blocks_);
        size_ = other.size_;
        other.blocks_.clear();
        other.size_ = 0;
        return *this;
    }
    SlotList& operator=(const SlotList& other) {
        if (this == &other)
            return *this;
        blocks_.clear();
        size_ = 0;
        reserveSlot(other.size_ - 1);
        for (std::size_t i = 0; i < other.size_; ++i)
            (*this)[i] = other[i];
        size_ = other.size_;
        return *this;
    }

    void clear() {
        if (blocks_.empty()) { // moved from
            reserveSlot(1);
            return;
        }
        blocks_.resize(1);
        for (std::size_t i = 0; i < size_ && i < blockSize; ++i)
            blocks_[0][i] = T{};
        size_ = 2;
    }
    void append(T value) {
        reserveSlot(size_);
        (*this)[size_ - 1] = std::move(value);
        ++size_;
    }

    std::size_t slotCount() const { return size_; }
    std::size_t lastSlot() const { return size_ - 1; }
    std::size_t entryCount() const { return size_ - 2; }
    bool validSlot(std::size_t i) const { return i < size_; }

    T& operator[](std::size_t i) { return blocks_[i >> blockBits][i & (blockSize - 1)]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> blockBits][i & (blockSize - 1)]; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    // Makes room up to the slot; a new block comes with every slot empty.
    void reserveSlot(std::size_t i) {
        while (blocks_.size() <= (i >> blockBits))
            blocks_.push_back(std::make_unique<T[]>(blockSize));
        if (size_ < 2)
            size_ = 2;
    }

    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

} // namespace kestrim

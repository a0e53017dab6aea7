/*
 * Keeps an index of paths and a vector of answers in step, so both must be cleared together.
 */
#include "core/PageLengths.h"

namespace kestrim {

void PageLengths::record(std::string_view path, std::optional<std::uint64_t> length) {
    bool added = false;
    const std::size_t number = paths_.numberOf(path, added);
    // A new path's number must equal the vector's old size, or push_back would misplace its
    // answer.
    if (added)
        lengths_.push_back(length);
    else
        lengths_[number] = length;
}

const std::optional<std::uint64_t>* PageLengths::find(std::string_view path) const {
    const std::size_t number = paths_.find(path);
    return number == KeyIndex::npos ? nullptr : &lengths_[number];
}

void PageLengths::clear() {
    paths_.clear();
    lengths_.clear();
}

} // namespace kestrim

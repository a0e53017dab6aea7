/*
 * Answers from pageOfPath_ while pages come one after another, and from whole_ once makeWholeSet()
 * has run. That switch is one way until clear(). Even contains() can make it, so const calls
 * change shared state too.
 */
#include "core/RowKeys.h"

namespace kestrim {

void RowKeys::record(std::uint32_t path, std::uint32_t page) {
    // True when there is no block yet or the last is full: at 8192 pairs the shift gives 1, which
    // equals the one block held.
    if ((recordedCount_ >> blockBits) == recorded_.size())
        recorded_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(blockSize));
    recorded_[recordedCount_ >> blockBits][recordedCount_ & (blockSize - 1)] =
        (static_cast<std::uint64_t>(path) << 32) | page;
    ++recordedCount_;
}

void RowKeys::makeWholeSet() const {
    for (std::size_t i = 0; i < recordedCount_; ++i) {
        const std::uint64_t pair = recorded_[i >> blockBits][i & (blockSize - 1)];
        whole_.insert(static_cast<std::uint32_t>(pair >> 32), static_cast<std::uint32_t>(pair));
    }
    recorded_.clear();
    recordedCount_ = 0;
    wholeMade_ = true;
}

bool RowKeys::insert(std::uint32_t path, std::uint32_t page) {
    if (!wholeMade_ && page != latestPage_) {
        if (hadStretch(page)) {
            makeWholeSet(); // the page comes back: its earlier rows are known only to the record
        } else {
            // Entries of pageOfPath_ from earlier pages need no reset, as their page number
            // differs from the new one.
            if (page >= pagesBegun_.size())
                pagesBegun_.resize(page + std::size_t{1});
            pagesBegun_[page] = true;
            latestPage_ = page;
        }
    }
    if (wholeMade_)
        return whole_.insert(path, page);
    if (path >= pageOfPath_.size())
        pageOfPath_.resize(path + std::size_t{1}, none);
    if (pageOfPath_[path] == page)
        return false;
    pageOfPath_[path] = page;
    record(path, page);
    return true;
}

bool RowKeys::contains(std::uint32_t path, std::uint32_t page) const {
    if (!wholeMade_) {
        if (page == latestPage_)
            return path < pageOfPath_.size() && pageOfPath_[path] == page;
        // A page without a stretch has no pairs, so the set need not be made for it.
        if (!hadStretch(page))
            return false;
        makeWholeSet();
    }
    return whole_.contains(path, page);
}

void RowKeys::clear() { *this = RowKeys(); }

} // namespace kestrim

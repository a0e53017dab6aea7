#pragma once
#include "core/PairSet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrim {

// The pairs (path number, page number) of a site's rows, each held once. A page's rows nearly
// always come in one stretch, while it is the page being scanned: then a pair is known by the
// page its path was last added for, a word per file instead of a word per row in a table that
// outgrows the cache on a large site. The pairs are also written down in order, a word each in
// blocks that never move; when a page comes back after another one, or a page other than the
// latest is asked about, the set of them all is made from that record and used from then on.
class RowKeys {
  public:
    // Adds the pair; false when it was already there.
    bool insert(std::uint32_t path, std::uint32_t page);
    bool contains(std::uint32_t path, std::uint32_t page) const;
    // Empties the keys and lets go of their room.
    void clear();

  private:
    static constexpr std::uint32_t none = ~std::uint32_t{0}; // never a number: they stay below 2^32 - 1
    static constexpr std::size_t blockBits = 13;             // 8192 pairs, 64 KB, a block
    static constexpr std::size_t blockSize = std::size_t{1} << blockBits;

    bool hadStretch(std::uint32_t page) const { return page < pagesBegun_.size() && pagesBegun_[page]; }
    void record(std::uint32_t path, std::uint32_t page);
    // From here on every question goes to the whole set.
    void makeWholeSet() const;

    std::uint32_t latestPage_ = none; // the page of the stretch under way
    std::vector<std::uint32_t> pageOfPath_; // by path number: the page it was last added for
    std::vector<bool> pagesBegun_;          // by page number: pages that had a stretch
    mutable std::vector<std::unique_ptr<std::uint64_t[]>> recorded_;
    mutable std::size_t recordedCount_ = 0;
    mutable PairSet whole_;
    mutable bool wholeMade_ = false;
};

} // namespace kestrim

#pragma once
#include "core/KeyIndex.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrim {

// What a scan learnt of the paths it opened as pages, by the path exactly as scanned: the length
// read, or nullopt when the path is no regular file that opens. Kept in one flat index, as a site
// may have tens of thousands of pages.
class PageLengths {
  public:
    // Records the answer for the path, replacing an earlier one.
    void record(std::string_view path, std::optional<std::uint64_t> length);
    // The answer recorded for the path, or nullptr when there is none.
    const std::optional<std::uint64_t>* find(std::string_view path) const;
    void clear();

  private:
    KeyIndex paths_;
    std::vector<std::optional<std::uint64_t>> lengths_; // by the path's number in paths_
};

} // namespace kestrim

#pragma once
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrim::imaging {

// What a file's bytes are known by without keeping them: their length and a 64-bit hash. A
// changed file that kept both would need a hash collision, which no edit of a picture comes near.
// Only ever compared within the process.
struct FileStamp {
    std::size_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStampOf(std::string_view bytes);

// The stamp of the file given in system form, read a piece at a time, up to the length it had
// when opened (as a whole read of it takes it); nullopt when it cannot be read.
std::optional<FileStamp> fileStampOfFile(const platform::Files& files, std::string_view path);

} // namespace kestrim::imaging

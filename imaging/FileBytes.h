#pragma once
#include "platform/Files.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrim::imaging {

// Up to `maxBytes` from the start of a file given in system form, in one read; nullopt when it
// cannot be read. Header queries read a prefix instead of the whole file; loads pass the file's
// length, which saves the byte-by-byte copy of a general whole-file read.
std::optional<std::string> readFilePrefix(const platform::Files& files, std::string_view path, std::size_t maxBytes);

} // namespace kestrim::imaging

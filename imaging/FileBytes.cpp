/*
 * Reads a file's first bytes through a RegularFile opened just for the call.
 */
#include "imaging/FileBytes.h"

#include "platform/RegularFile.h"

namespace kestrim::imaging {

std::optional<std::string> readFilePrefix(std::string_view path, std::size_t maxBytes) {
    return platform::RegularFile(path).readAt(0, maxBytes);
}

} // namespace kestrim::imaging

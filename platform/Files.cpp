/*
 * Builds the reading helpers on the virtual open(), calling it once per request, so that the
 * check, the length and the bytes all come from the same opened file.
 */
#include "platform/Files.h"

namespace kestrim::platform {

std::optional<std::uint64_t> Files::openableLength(std::string_view path) const {
    const RegularFile file = open(path);
    if (!file.isOpen())
        return std::nullopt;
    return file.size();
}

std::optional<std::string> Files::readBytes(std::string_view path) const {
    const RegularFile file = open(path);
    if (!file.isOpen())
        return std::nullopt;
    return file.readAll();
}

std::optional<std::string> Files::readBytes(std::string_view path, std::uint64_t limit) const {
    const RegularFile file = open(path);
    // A file of exactly limit bytes is still read.
    if (!file.isOpen() || file.size() > limit)
        return std::nullopt;
    return file.readAll();
}

} // namespace kestrim::platform

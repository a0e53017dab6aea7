/*
 * Opens the file afresh on every call and reads from offset 0.
 */
#include "imaging/FileBytes.h"


namespace kestrim::imaging {

std::optional<std::string> readFilePrefix(const platform::Files& files, std::string_view path, std::size_t maxBytes) {
    return files.open(path).readAt(0, maxBytes);
}

} // namespace kestrim::imaging

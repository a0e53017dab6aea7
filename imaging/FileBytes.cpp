#include "imaging/FileBytes.h"

#include "platform/HostPath.h"

#include <fstream>

namespace kestrim::imaging {

std::optional<std::string> readFilePrefix(std::string_view path, std::size_t maxBytes) {
    std::ifstream in(platform::toHostPath(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(maxBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(maxBytes));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace kestrim::imaging

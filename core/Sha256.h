#pragma once
#include <string>
#include <string_view>

namespace kestrim {

// The SHA-256 digest of the bytes as 64 lowercase hexadecimal digits. Kept on the disk, where a
// faster hash of our own could change between versions and a 64-bit one could let an edited page
// pass for the one a run wrote.
std::string sha256Hex(std::string_view bytes);

} // namespace kestrim

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Private-profile (INI) services as the Windows platform offers them: section and key names are
// matched without regard to case, surrounding blanks of keys and values are ignored, and every
// other line of the file is kept as it was when a value is written. A damaged file (binary bytes,
// missing brackets, overlong lines) is read as far as it makes sense and never fails the caller.
namespace kestrim::platform {

// A settings file larger than this is not read (every key reads as missing) and not written: a
// file that size is no settings file the program made, and parsing it for every key took seconds.
inline constexpr std::uint64_t profileFileByteLimit = 4u << 20;

// The file exists and is over profileFileByteLimit.
bool profileFileTooLarge(std::string_view file);

// Copies at most bufferSize - 1 characters of the stored value (or of the default when the file,
// section or key is missing) into `out`, and returns that count.
int readProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                      std::string& out, int bufferSize, std::string_view file);

// Stores the value under section and key, creating file, section and key as needed; a missing
// value (nullopt) deletes the key. Returns false when the file could not be written or is too
// large to be read (it is then left as it is).
bool writeProfileString(std::string_view section, std::string_view key,
                        std::optional<std::string_view> value, std::string_view file);

} // namespace kestrim::platform

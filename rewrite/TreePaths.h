#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Path arithmetic for the output tree. Every output place is derived here, so that no reference
// written in a page ("..", a drive letter, a leading backslash) can lead a write out of the tree.
namespace kestrim {

// The part of `path` below `directory`, with "." and empty segments dropped and ".." resolved;
// nullopt when the path does not lie below the directory (it climbs out, or names another drive),
// by its text or where the system takes it (platform::resolvedPath: a link to elsewhere is
// elsewhere).
std::optional<std::string> relativeBelow(std::string_view directory, std::string_view path);

// `path` mirrored from the index directory into `base`; nullopt when the path lies outside the
// index directory, the mirrored place is reached through a link out of `base`, or `base` is empty.
std::optional<std::string> mirroredPath(std::string_view base, std::string_view indexDir, std::string_view path);

// Both paths name the same existing file (or are equal by the host's rule for paths).
bool sameFile(std::string_view a, std::string_view b);

} // namespace kestrim

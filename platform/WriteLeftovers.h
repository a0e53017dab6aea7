#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Atomic writes go through a temporary file beside their target. A killed run leaves such a file
// behind; its name tells it apart, so that the next run can take it away.
namespace kestrim::platform {

// The temporary name for a write of `target` (host form): the target, ".kestrim-", digits, ".tmp".
std::string temporaryNameFor(std::string_view target);

// The file name (no directory) is one that temporaryNameFor makes.
bool isWriteLeftover(std::string_view fileName);

// Deletes the regular files with such names in the directory and below it (links to directories
// are not followed); returns how many went.
std::size_t removeWriteLeftovers(std::string_view systemDirectory);

} // namespace kestrim::platform

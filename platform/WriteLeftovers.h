#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Atomic writes go through a temporary file beside their target. Its name is short and of one
// length whatever the target, so that a file of the longest name the system takes can still be
// written beside it. A killed run leaves such a file behind; the run lock of the folder keeps the
// record of the temporary files a run made (RunLock), so that the next run takes away what the
// killed one made, and nothing that the user made.
namespace kestrim::platform {

// ".kestrim-", 12 hexadecimal digits, ".tmp".
inline constexpr std::size_t temporaryNameLength = 25;

// A fresh temporary name (host form) in the host directory.
std::string temporaryNameIn(std::string_view hostDirectory);

// The file name (no directory) is one that temporaryNameIn makes.
bool isWriteLeftover(std::string_view fileName);

} // namespace kestrim::platform

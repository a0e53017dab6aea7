#pragma once
#include <string>
#include <string_view>

namespace kestrim::fuzz {

// Decodes arbitrary bytes as the engine's load does. A decoded picture must be as large as its
// header query says, hold exactly width x height x 3 bytes, and, when small, encode to a JPEG that
// decodes again at the same size. Returns an empty text when all holds, else what failed.
std::string runDecodeFuzzBody(std::string_view bytes);

// Writes the bytes to `systemPath` and runs the GIF transparency probe and the animation check on
// that file. The answer must be empty or up to 3 bytes that stand in the file.
std::string runGifProbeFuzzBody(std::string_view bytes, const std::string& systemPath);

} // namespace kestrim::fuzz

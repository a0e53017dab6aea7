#pragma once
#include <string>
#include <string_view>

// Checks that the WebP and AVIF code keeps on arbitrary bytes. Each returns an empty text when
// all holds, else what failed; a crash, a leak or a hang is the fuzzer's to find.
namespace kestrim::fuzz {

// Decodes the bytes as WebP. A decoded picture must be within the size limits and hold exactly
// width x height x 3 bytes; the animation decoder must give the same first picture on white;
// a small picture must encode to a WebP that decodes again at its size.
std::string runWebpFuzzBody(std::string_view bytes);

// Decodes the bytes as AVIF, with decodeWebp's checks but the animation decoder's.
std::string runAvifFuzzBody(std::string_view bytes);

// Converts the bytes as a GIF to lossless WebP. A WebP made must decode to the GIF's canvas with
// no more frames than the GIF and, unless it is a still, the same total delay, its first frame
// equal to the GIF's in every pixel that shows and in the transparency.
std::string runGifWebpFuzzBody(std::string_view bytes);

} // namespace kestrim::fuzz

#pragma once
#include "imaging/GifBlockReader.h"

#include <string>

namespace kestrim::imaging {

// The transparent colour of a GIF file's first image as its 3 bytes red, green, blue, or "" when
// it has none or the file is no GIF. Reads the header, the colour tables and the blocks before
// the first image only; image data is never read. An index past the colour table's end gives
// fewer than 3 bytes (callers only ask whether the answer is empty).
std::string probeGifTransparency(const platform::Files& files, const std::string& path);
// The same from the reader's current place, which should be the file's start.
std::string probeGifTransparency(GifBlockReader& in);

// Whether a GIF file holds more than one image. Walks the blocks, jumping over image data
// without decoding it; a file that is not a GIF, or ends early, counts what it holds.
bool isAnimatedGif(const platform::Files& files, const std::string& path);
bool isAnimatedGif(GifBlockReader& in);

} // namespace kestrim::imaging

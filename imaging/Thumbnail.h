#pragma once
#include "platform/Files.h"

#include <optional>
#include <string>

namespace kestrim::imaging {

// A small JPEG of the picture in the file (a GIF's or an animated WebP's first frame; GIF, JPEG,
// WebP or AVIF), its longer side at most
// `longestSide` pixels, for showing beside others; nullopt when the file cannot be read or decoded.
std::optional<std::string> thumbnailJpeg(const platform::Files& files, const std::string& path, int longestSide);

} // namespace kestrim::imaging

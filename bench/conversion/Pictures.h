#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestrim::bench {

// A photo-like picture, interleaved RGB: smooth colour fields and soft discs with mild grain.
std::vector<std::uint8_t> photoPicture(int width, int height, std::uint32_t seed);

// The picture reduced to a 6x6x6 colour cube with ordered dithering, written by giflib.
void writeDitheredGif(const std::string& hostPath, int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace kestrim::bench

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestrim::bench {

// A photo-like picture, interleaved RGB: smooth colour fields and soft discs with mild grain.
std::vector<std::uint8_t> photoPicture(int width, int height, std::uint32_t seed);

// A photo with detail at every scale, as foliage, stone or fabric have: photoPicture's fields and
// discs under value noise of five octaves (from a sixth of the picture down to two pixels) and a
// few hard-edged bars. Unlike photoPicture's grain, its texture survives the reduction lumaSsim
// judges large pictures at, so an encoder must spend bytes to keep it.
std::vector<std::uint8_t> texturedPhoto(int width, int height, std::uint32_t seed);

// The picture reduced to a 6x6x6 colour cube with ordered dithering, written by giflib.
void writeDitheredGif(const std::string& hostPath, int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace kestrim::bench

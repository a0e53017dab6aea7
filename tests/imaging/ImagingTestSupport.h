/*
 * Pixel comparison helpers shared by the imaging tests: one reads a pixel, two judge colours with
 * slack for JPEG loss, and one scores whole pictures.
 */
#pragma once
#include "imaging/ImagingEngine.h"
#include "tests/support/ImageFixtures.h"

#include <cstdlib>
#include <span>
#include <string>

namespace kestrim::test {

inline Rgb pixelOf(const imaging::DecodedImage& image, int x, int y) {
    return pixelAt(image.rgb, image.width, x, y);
}

inline bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline bool looksRed(Rgb c) {
    return c.r > 200 && c.g < 70 && c.b < 70;
}

// Mean absolute difference over all channels of two pictures of the same size.
inline double meanDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    // The divisor is the first span's length, so a shorter second span would lower the mean; an
    // empty first span gives 0, not a division by zero.
    return a.empty() ? 0 : sum / double(a.size());
}

} // namespace kestrim::test

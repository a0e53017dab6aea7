#pragma once
#include <cstddef>
#include <cstdint>

#include "imaging/ImagingEngine.h"

namespace kestrim::imaging {

// The orientation tag (1..8) of an EXIF APP1 payload ("Exif\0\0" then a TIFF block); 1 when the
// payload is not EXIF, has no orientation or holds a value out of range.
int exifOrientation(const std::uint8_t* payload, std::size_t size);

// Orientations 5 to 8 turn the picture a quarter, so its shown width is the stored height.
inline bool swapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// Turns and mirrors the picture as the orientation asks, so that it stands upright.
void turnUpright(DecodedImage& image, int orientation);

} // namespace kestrim::imaging

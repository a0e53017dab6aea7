/*
 * Finds the orientation in an Exif payload and rearranges pixels to match it. exifOrientation
 * picks the byte order and passes the TIFF part to orientationInIfd0, which walks the first
 * directory through TiffReader; malformed or absent data yields 1, which turnUpright leaves alone.
 * For 2 to 8, turnUpright copies pixels by the mapping in sourceOf.
 */
#include "imaging/ExifOrientation.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace kestrim::imaging {
namespace {

constexpr unsigned orientationTag = 0x0112;
constexpr unsigned typeShort = 3;

class TiffReader {
  public:
    TiffReader(const std::uint8_t* data, std::size_t size, bool bigEndian)
        : data_(data), size_(size), bigEndian_(bigEndian) {}
    // Subtracting instead of adding keeps a huge offset from wrapping past the test. u16 and u32
    // check nothing themselves, so a caller must pass this first.
    bool has(std::size_t offset, std::size_t n) const { return offset <= size_ && n <= size_ - offset; }
    unsigned u16(std::size_t at) const {
        return bigEndian_ ? (data_[at] << 8) | data_[at + 1] : data_[at] | (data_[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        const std::uint32_t a = u16(at), b = u16(at + 2);
        return bigEndian_ ? (a << 16) | b : (b << 16) | a;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool bigEndian_;
};

int orientationInIfd0(const TiffReader& tiff) {
    if (!tiff.has(0, 8) || tiff.u16(2) != 42)
        return 1;
    const std::size_t ifd = tiff.u32(4);
    if (!tiff.has(ifd, 2))
        return 1;
    const unsigned entries = tiff.u16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        // Entries of 12 bytes follow a 2-byte count: with the directory at 8, entry 1 starts at 8
        // + 2 + 12 = 22.
        const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
        if (!tiff.has(entry, 12))
            return 1;
        if (tiff.u16(entry) == orientationTag && tiff.u16(entry + 2) == typeShort) {
            // A SHORT occupies the first two bytes of the four-byte value field in either byte
            // order.
            const unsigned value = tiff.u16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

// Where the upright picture's pixel (x, y) lies in the stored picture of size w x h.
void sourceOf(int orientation, int x, int y, int w, int h, int& sx, int& sy) {
    switch (orientation) {
    case 2:
        sx = w - 1 - x, sy = y;
        break;
    case 3:
        sx = w - 1 - x, sy = h - 1 - y;
        break;
    case 4:
        sx = x, sy = h - 1 - y;
        break;
    case 5:
        sx = y, sy = x;
        break;
    case 6:
        sx = y, sy = h - 1 - x;
        break;
    case 7:
        sx = w - 1 - y, sy = h - 1 - x;
        break;
    case 8:
        sx = w - 1 - y, sy = x;
        break;
    default:
        sx = x, sy = y;
        break;
    }
}

} // namespace

int exifOrientation(const std::uint8_t* payload, std::size_t size) {
    // Six bytes of prefix and eight of TIFF header make 14; testing size first also keeps memcmp
    // inside the payload.
    if (size < 14 || std::memcmp(payload, "Exif\0\0", 6) != 0)
        return 1;
    const std::uint8_t* tiff = payload + 6;
    const bool intel = tiff[0] == 'I' && tiff[1] == 'I';
    const bool motorola = tiff[0] == 'M' && tiff[1] == 'M';
    if (!intel && !motorola)
        return 1;
    return orientationInIfd0(TiffReader(tiff, size - 6, motorola));
}

void turnUpright(DecodedImage& image, int orientation) {
    if (orientation < 2 || orientation > 8)
        return;
    const int w = image.width, h = image.height;
    const int outWidth = swapsSides(orientation) ? h : w, outHeight = swapsSides(orientation) ? w : h;
    PixelBuffer out(image.rgb.size());
    // The mapping is affine, so each upright row walks the stored picture with a fixed stride.
    auto offset = [&](int x, int y) {
        int sx = 0, sy = 0;
        sourceOf(orientation, x, y, w, h, sx, sy);
        return (static_cast<std::ptrdiff_t>(sy) * w + sx) * 3;
    };
    // For orientation 6 and a stored 4 x 2 picture, offset(0, 0) is 12 and offset(1, 0) is 0, so
    // step is -12: one stored row up per pixel.
    const std::ptrdiff_t step = outWidth > 1 ? offset(1, 0) - offset(0, 0) : 0;
    std::uint8_t* to = out.data();
    for (int y = 0; y < outHeight; ++y) {
        // Kept as an offset, not a pointer, since the last step of a row can take it below zero.
        std::ptrdiff_t from = offset(0, y);
        for (int x = 0; x < outWidth; ++x, to += 3, from += step)
            std::memcpy(to, image.rgb.data() + from, 3);
    }
    image.rgb.swap(out);
    image.width = outWidth;
    image.height = outHeight;
}

} // namespace kestrim::imaging

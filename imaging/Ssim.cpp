/*
 * Scores two pictures by turning each into a plane of luma floats and averaging SSIM over
 * overlapping windows of both planes. viewedLuma picks the reduction from the picture's size and
 * builds the plane straight from the RGB bytes. The comparison then needs only the planes, so one
 * plane can be scored against many others. Windows are put together from block sums, so a pixel is
 * read once in that pass however many windows cover it. An unusable picture yields an empty plane,
 * which scores 0.
 */
#include "imaging/Ssim.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kestrim::imaging {
namespace {

// The usual SSIM stabilisers for 8-bit values, 6.5025 and 58.5225: they keep the divisor in ssimOf
// above zero when both windows are black or flat.
constexpr double c1 = (0.01 * 255) * (0.01 * 255);
constexpr double c2 = (0.03 * 255) * (0.03 * 255);

float lumaAt(const std::uint8_t* rgb) { return 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2]; }

// The means of `scale` x `scale` blocks of the luma (a part-block at the right and bottom edges is
// dropped), each block's pixels added in rows, left to right, as a plane of the full luma would
// add them, so that the values do not depend on how the plane was made.
ViewedLuma reducedLuma(const DecodedImage& image, int scale) {
    ViewedLuma out{image.width, image.height, image.width / scale, image.height / scale, {}};
    out.values.assign(static_cast<std::size_t>(out.planeWidth) * static_cast<std::size_t>(out.planeHeight), 0.0f);
    const float share = 1.0f / static_cast<float>(scale * scale);
    for (int y = 0; y < out.planeHeight * scale; ++y) {
        // Rows start from the full image width: at scale 4 a 1023-pixel row fills 255 columns and
        // its last 3 pixels are stepped over.
        const std::uint8_t* rgb = image.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3;
        float* row = out.values.data() + static_cast<std::size_t>(y / scale) * static_cast<std::size_t>(out.planeWidth);
        for (int x = 0; x < out.planeWidth * scale; ++x, rgb += 3)
            row[x / scale] += lumaAt(rgb) * share;
    }
    return out;
}

ViewedLuma fullLuma(const DecodedImage& image) {
    ViewedLuma out{image.width, image.height, image.width, image.height, {}};
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    out.values.resize(pixels);
    const std::uint8_t* rgb = image.rgb.data();
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3)
        out.values[i] = lumaAt(rgb);
    return out;
}

// Sums over a rectangle of both planes.
struct Sums {
    // Raw sums, not means, so that blocks can simply be added into a window and divided once by
    // its pixel count.
    double a = 0, b = 0, aa = 0, bb = 0, ab = 0;
    Sums& operator+=(const Sums& o) {
        a += o.a, b += o.b, aa += o.aa, bb += o.bb, ab += o.ab;
        return *this;
    }
};

Sums sumsOf(const std::vector<float>& a, const std::vector<float>& b, int stride, int x0, int y0, int w, int h) {
    Sums s;
    for (int y = y0; y < y0 + h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        for (int x = x0; x < x0 + w; ++x) {
            const double p = a[row + static_cast<std::size_t>(x)], q = b[row + static_cast<std::size_t>(x)];
            s.a += p, s.b += q, s.aa += p * p, s.bb += q * q, s.ab += p * q;
        }
    }
    return s;
}

double ssimOf(const Sums& s, double n) {
    const double ma = s.a / n, mb = s.b / n;
    // Rounding can leave the variance of a flat window slightly below zero, hence the clamp.
    const double va = std::max(0.0, s.aa / n - ma * ma), vb = std::max(0.0, s.bb / n - mb * mb);
    const double cov = s.ab / n - ma * mb;
    return ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
}

} // namespace

ViewedLuma viewedLuma(const DecodedImage& image) {
    // Negative sides are clamped before the cast, which would otherwise wrap them to huge unsigned
    // values.
    const std::size_t bytes = static_cast<std::size_t>(std::max(image.width, 0)) *
                              static_cast<std::size_t>(std::max(image.height, 0)) * 3;
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() < bytes)
        return {};
    const int scale = viewingScale(image.width, image.height);
    return scale <= 1 ? fullLuma(image) : reducedLuma(image, scale);
}

double lumaSsim(const DecodedImage& a, const DecodedImage& b) {
    if (a.width != b.width || a.height != b.height)
        return 0;
    return lumaSsim(viewedLuma(a), viewedLuma(b));
}

double lumaSsim(const ViewedLuma& la, const ViewedLuma& lb) {
    // The original sizes are compared as well as the planes, since widths of 1022 and 1023 both
    // reduce to 255 columns at scale 4. Empty planes stop here, before any division by a pixel
    // count of 0.
    if (la.width != lb.width || la.height != lb.height || la.width <= 0 || la.height <= 0 ||
        la.values.size() != lb.values.size())
        return 0;
    const int w = la.planeWidth, h = la.planeHeight;
    if (w < 8 || h < 8)
        return ssimOf(sumsOf(la.values, lb.values, w, 0, 0, w, h), static_cast<double>(w) * h);
    // Sums of 4x4 blocks, each 8x8 window the sum of 2x2 neighbouring blocks.
    const int bw = w / 4, bh = h / 4;
    // Columns and rows past the last multiple of 4 enter no block: a plane 30 wide has 7 blocks
    // across and 6 window positions.
    std::vector<Sums> blocks(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            blocks[static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(x)] =
                sumsOf(la.values, lb.values, w, x * 4, y * 4, 4, 4);
    double total = 0;
    for (int y = 0; y + 1 < bh; ++y)
        for (int x = 0; x + 1 < bw; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(x);
            Sums window = blocks[at];
            window += blocks[at + 1];
            window += blocks[at + static_cast<std::size_t>(bw)];
            window += blocks[at + static_cast<std::size_t>(bw) + 1];
            total += ssimOf(window, 64);
        }
    // Both factors are at least 1, because sides under 8 returned earlier.
    return total / (static_cast<double>(bw - 1) * (bh - 1));
}

int viewingScale(int width, int height) {
    // 4000x3000 gives 3000 / 256 = 11.72, so 12, and a plane of 333x250. A shorter side under 384
    // gives 1, which means no reduction.
    return std::max(1, static_cast<int>(std::lround(std::min(width, height) / 256.0)));
}

} // namespace kestrim::imaging

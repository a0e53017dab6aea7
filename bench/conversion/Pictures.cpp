/*
 * Draws repeatable photo-like pictures as interleaved RGB bytes, and writes such bytes as a GIF
 * with a fixed palette. photoPicture lays soft discs over slow colour waves and adds grain;
 * texturedPhoto starts from that buffer and works layered noise and dark bars into it.
 * writeDitheredGif takes a buffer of at least width * height * 3 bytes, so drawing and writing
 * share only that layout. A picture follows from its size and seed alone, with no state kept
 * between calls.
 */
#include "bench/conversion/Pictures.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace kestrim::bench {
namespace {

struct Disc {
    double x, y, radius;
    int r, g, b;
};

// Drops the fraction instead of rounding, and holds sums outside the range at 0 or 255 so that
// they do not wrap.
std::uint8_t clampByte(double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)); }

// Blends the discs that cover a pixel over the background colour, with soft edges.
void shade(const std::vector<Disc>& discs, double x, double y, double rgb[3]) {
    for (const Disc& d : discs) {
        const double distance = std::hypot(x - d.x, y - d.y) / d.radius;
        if (distance >= 1)
            continue;
        // The full weight of 0.8 holds out to three quarters of the radius, then fades to nothing
        // at the rim: at distance 0.9 it is 0.4 * 0.8 = 0.32. Where discs overlap, the later one
        // blends over the earlier result.
        const double weight = std::min(1.0, (1 - distance) * 4) * 0.8;
        rgb[0] += (d.r - rgb[0]) * weight;
        rgb[1] += (d.g - rgb[1]) * weight;
        rgb[2] += (d.b - rgb[2]) * weight;
    }
}

// Smooth noise: random values on a grid `cell` pixels apart, blended between grid points.
class ValueNoise {
  public:
    ValueNoise(std::uint32_t seed, int cell) : cell_(cell), seed_(seed) {}
    // Needs x and y of zero or more, since division and remainder round towards zero. With a cell
    // of 16, x = 20 lies a quarter of the way from grid column 1 to column 2.
    double at(int x, int y) const {
        const int gx = x / cell_, gy = y / cell_;
        const double fx = smooth(double(x % cell_) / cell_), fy = smooth(double(y % cell_) / cell_);
        const double top = corner(gx, gy) + (corner(gx + 1, gy) - corner(gx, gy)) * fx;
        const double bottom = corner(gx, gy + 1) + (corner(gx + 1, gy + 1) - corner(gx, gy + 1)) * fx;
        return top + (bottom - top) * fy; // -1 .. 1
    }

  private:
    // The slope is zero at both ends, so no crease shows along the grid lines.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    double corner(int x, int y) const {
        std::uint32_t h =
            seed_ ^ (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
        h = (h ^ (h >> 13)) * 1274126177u;
        // The upper 24 bits divided by 2^23 run from 0 to just under 2, which the subtraction
        // moves to -1 up to just under 1.
        return static_cast<double>(h >> 8) / double(1u << 23) - 1;
    }
    int cell_;
    std::uint32_t seed_;
};

} // namespace

std::vector<std::uint8_t> texturedPhoto(int width, int height, std::uint32_t seed) {
    std::vector<std::uint8_t> rgb = photoPicture(width, height, seed);
    std::vector<ValueNoise> octaves;
    // A shorter side of 864 gives cells of 144, 48, 16 and 5, then stops because 5 / 3 is below 2.
    // All five octaves need a shorter side of at least 972.
    for (int cell = std::max(2, std::min(width, height) / 6), i = 0; cell >= 2 && i < 5; cell /= 3, ++i)
        octaves.emplace_back(seed * 31u + static_cast<std::uint32_t>(i), cell);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double texture = 0, weight = 40;
            for (const ValueNoise& octave : octaves) {
                texture += octave.at(x, y) * weight;
                weight *= 0.75;
            }
            // Bars across the picture, where the texture turns sharply darker.
            if ((x / std::max(1, width / 7) + y / std::max(1, height / 5)) % 4 == 0 && (x + 2 * y) % 97 < 11)
                texture -= 60;
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) * 3];
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = clampByte(p[ch] + texture * (1.0 - 0.15 * ch));
        }
    return rgb;
}

std::vector<std::uint8_t> photoPicture(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Disc> discs(6);
    // Braced initialisers are evaluated left to right, which fixes which random draw becomes which
    // field; reordering them changes the picture for a given seed.
    for (Disc& d : discs)
        d = Disc{unit(random) * width, unit(random) * height, (0.05 + unit(random) * 0.2) * width,
                 static_cast<int>(unit(random) * 255), static_cast<int>(unit(random) * 255),
                 static_cast<int>(unit(random) * 255)};
    const double phase = unit(random) * 6.28;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint32_t grain = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            double c[3] = {120 + 90 * std::sin(3 * u + phase), 110 + 80 * std::cos(2 * v + phase),
                           100 + 70 * std::sin(2 * (u + v))};
            shade(discs, x, y, c);
            // One sequence runs through the pixels row by row, so the loop order is part of the
            // result.
            grain = grain * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a generator repeat quickly. The
            // value, -6 to 6, goes to all three channels alike, so grain changes brightness more
            // than hue.
            const double n = static_cast<int>((grain >> 24) % 13) - 6;
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) * 3];
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = clampByte(c[ch] + n);
        }
    return rgb;
}

void writeDitheredGif(const std::string& hostPath, int width, int height, const std::vector<std::uint8_t>& rgb) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<GifColorType> colours(256);
    // Entry i stands for levels i = 36r + 6g + b, each 51 apart: entry 100 is levels 2, 4, 4, or
    // (102, 204, 204). Entries from 216 up stay black and only fill the map to a power of two,
    // which giflib requires.
    for (int i = 0; i < 216; ++i)
        colours[static_cast<std::size_t>(i)] = GifColorType{static_cast<GifByteType>(i / 36 * 51),
                                                            static_cast<GifByteType>(i / 6 % 6 * 51),
                                                            static_cast<GifByteType>(i % 6 * 51)};
    int error = 0;
    GifFileType* gif = EGifOpenFileName(hostPath.c_str(), false, &error);
    if (!gif)
        throw std::runtime_error("cannot write " + hostPath);
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(x)) * 3];
            // Thresholds run from 1/32 to 31/32. A channel value of 120 is level 2.35, so 6 of the
            // 16 cells push it up to 3 and the rest leave it at 2, which averages close to the
            // true shade.
            const double threshold = (bayer[y % 4][x % 4] + 0.5) / 16.0;
            int level[3];
            for (int ch = 0; ch < 3; ++ch)
                level[ch] = std::min(5, static_cast<int>(p[ch] / 51.0 + threshold));
            row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(level[0] * 36 + level[1] * 6 + level[2]);
        }
        ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The close comes first in the test so that it also runs after a failed write.
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        throw std::runtime_error("cannot write " + hostPath);
}

} // namespace kestrim::bench

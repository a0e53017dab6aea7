#pragma once
#include <cstdint>
#include <string_view>

namespace kestrim::imaging {

enum class ImageFormat { Unknown, Gif, Jpeg };

// Bytes needed to tell the formats apart.
inline constexpr std::size_t signatureLength = 6;

// The format the bytes start with. File names are not consulted: pages often name a GIF ".jpg".
ImageFormat sniffFormat(std::string_view firstBytes);

// Whether a picture of this size may be decoded at all; what it may cost is DecodeLimits' to say.
// Checked before any pixel buffer is allocated, so a hostile header cannot make us reserve gigabytes.
inline constexpr int maxSide = 30'000;
bool decodableSize(std::int64_t width, std::int64_t height);
// Bytes of the decoded RGB pixels of a picture of this size.
std::uint64_t rgbBytes(std::int64_t width, std::int64_t height);

// What QueryFile reports: the size a browser shows.
struct ImageInfo {
    int width = 0;
    int height = 0;
};

} // namespace kestrim::imaging

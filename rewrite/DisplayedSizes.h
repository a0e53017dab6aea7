#pragma once
#include "core/SiteState.h"
#include "platform/Files.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// The sizes at which the pages show their pictures, for making each picture no larger than needed.
namespace kestrim {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size a tag gives in its own WIDTH and HEIGHT attributes, both whole numbers of pixels;
// nullopt when either is missing or is no such number (a percentage, say).
std::optional<PixelSize> tagPixelSize(std::string_view tag);

// The largest size at which the site's pages show each selected image. One file serves every page
// that shows the image, so it must do for the largest showing: an image that some tag names
// without a size in pixels (shown at its own size, a link to it, a background) has none.
class DisplayedSizes {
public:
    // From the pages as they stand, each read once: every tag that names a selected image.
    static DisplayedSizes of(const SiteState& site, const platform::Files& files);
    // The image's largest showing; nullopt when it has none or is not known.
    std::optional<PixelSize> largest(const std::string& path) const;

private:
    void add(const std::string& path, std::optional<PixelSize> shown);

    std::unordered_map<std::string, std::optional<PixelSize>> byPath_; // by platform::pathKey
};

// Pixels a browser draws for one pixel of a page on the high-density screens of today.
inline constexpr int screenDensity = 2;

// The size at which to make a picture of size `natural` that is shown at most at `shown`:
// screenDensity times the shown size, scaled by the larger of the two sides' ratios so that the
// picture keeps its proportions and neither side falls short; nullopt when that is not smaller
// than the picture itself.
std::optional<PixelSize> fittedSize(PixelSize natural, PixelSize shown);

} // namespace kestrim

#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A small site of photos and GIFs at web sizes, for timing the conversions. Everything is drawn
// here (smooth shapes with a little grain, so that files compress like photos); nothing is read
// from elsewhere. The same count and seed give the same site.
namespace kestrim::bench {

struct SiteImage {
    std::string relative; // below the site root, "/" separators
    int width = 0, height = 0;
    bool gif = false;
};

struct PhotoSite {
    std::string root;      // host form
    std::string indexPage; // host form
    std::vector<SiteImage> images;
    std::uint64_t megapixelsTimesMillion() const;
};

// Writes `count` images (three JPEGs to one GIF) spread over pages of `perPage` images each,
// all linked from index.htm.
PhotoSite writePhotoSite(const std::string& root, int count, int perPage, std::uint32_t seed);

} // namespace kestrim::bench

/*
 * Draws a test site on disk: numbered pictures, pages that show them in runs of perPage, and an
 * index that links the pages. The image number alone fixes size, format and JPEG quality, while
 * the seed changes only what is drawn. Each picture is written before its tag, since the tag takes
 * its path from the record that writing returns.
 */
#include "bench/conversion/PhotoSite.h"

#include "bench/conversion/Pictures.h"
#include "tests/support/ImageFixtures.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kestrim::bench {
namespace {

struct Size {
    int width, height;
};
constexpr Size webSizes[] = {{200, 150}, {320, 240}, {400, 300}, {640, 480},
                             {800, 600}, {1024, 768}, {1280, 960}, {1600, 1200}};

void writeText(const fs::path& path, const std::string& text) {
    // Binary mode keeps each line end one byte on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

SiteImage writeImage(const fs::path& root, int n, std::uint32_t seed) {
    // Sizes repeat every eight images and GIFs come at every fourth, so GIFs have only two sizes:
    // n = 3 gives 640x480 and n = 7 gives 1600x1200.
    const Size size = webSizes[n % std::size(webSizes)];
    SiteImage image{"images/img" + std::to_string(n), size.width, size.height, n % 4 == 3};
    const auto rgb = photoPicture(size.width, size.height, seed + static_cast<std::uint32_t>(n));
    if (image.gif) {
        image.relative += ".gif";
        writeDitheredGif((root / image.relative).string(), size.width, size.height, rgb);
    } else {
        image.relative += ".jpg";
        test::JpegOptions options{.width = size.width, .height = size.height, .quality = 88 + n % 8};
        options.rgb = rgb;
        test::writeJpeg((root / image.relative).string(), options);
    }
    return image;
}

} // namespace

// A plain pixel count: images of 200x150 and 320x240 give 106800.
std::uint64_t PhotoSite::megapixelsTimesMillion() const {
    std::uint64_t pixels = 0;
    for (const auto& image : images)
        pixels += static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
    return pixels;
}

PhotoSite writePhotoSite(const std::string& root, int count, int perPage, std::uint32_t seed) {
    const fs::path base(root);
    fs::create_directories(base / "images");
    fs::create_directories(base / "pages");
    PhotoSite site{root, (base / "index.htm").string(), {}};
    std::string index = "<HTML><BODY>\n<H1>Photos</H1>\n";
    // perPage must be above zero, being both step and divisor. Ten images at four a page give
    // first = 0, 4, 8, so page2 holds images 8 and 9.
    for (int first = 0; first < count; first += perPage) {
        const std::string page = "pages/page" + std::to_string(first / perPage) + ".htm";
        std::string text = "<HTML><BODY>\n<A HREF=\"../index.htm\">Home</A>\n";
        for (int n = first; n < count && n < first + perPage; ++n) {
            site.images.push_back(writeImage(base, n, seed));
            text += "<P>Picture " + std::to_string(n) + "<BR><IMG SRC=\"../" + site.images.back().relative + "\">\n";
        }
        writeText(base / page, text + "</BODY></HTML>\n");
        index += "<A HREF=\"" + page + "\">" + page + "</A><BR>\n";
    }
    writeText(base / "index.htm", index + "</BODY></HTML>\n");
    return site;
}

} // namespace kestrim::bench

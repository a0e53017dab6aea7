#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small real GIF and JPEG files for tests. The make* functions return the file's bytes; the
// write* functions store them at a host or system path and return that path. Pictures default to
// gradients with noise (so compressed sizes are realistic) and a solid red block in the top-left
// corner, so a test can tell which way up a decoded picture is.
namespace kestrim::test {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The default picture: interleaved RGB, width * 3 bytes a row. The top-left block, a quarter of
// each side (at least 1 pixel), is pure red (255, 0, 0); the rest is a colour gradient with noise.
std::vector<std::uint8_t> testPicture(int width, int height, unsigned seed = 1);
Rgb pixelAt(std::span<const std::uint8_t> rgb, int width, int x, int y);
// A photo without grain: broad colour gradients and soft-edged discs, with the same red top-left
// block. A JPEG at quality 80 keeps its look (luma SSIM well over 0.95).
std::vector<std::uint8_t> smoothPicture(int width, int height);

enum class JpegColour {
    Rgb,  // ordinary YCbCr JPEG
    Grey, // one component
    Cmyk, // Adobe (Photoshop) inverted CMYK, with the Adobe APP14 marker
    Ycck, // Adobe inverted CMYK stored as YCCK
};

struct JpegOptions {
    int width = 64;
    int height = 48;
    int quality = 90;
    JpegColour colour = JpegColour::Rgb;
    bool progressive = false;
    int exifOrientation = 0;       // 1..8 writes an EXIF APP1 marker holding this orientation; 0 none
    bool exifBigEndian = false;    // the EXIF block in Motorola ("MM") byte order
    std::string iccProfile;        // non-empty: written as APP2 "ICC_PROFILE" chunk(s)
    std::vector<std::uint8_t> rgb; // the picture as stored (before orientation); empty: testPicture
};

std::string makeJpeg(const JpegOptions& options);
std::string writeJpeg(std::string_view path, const JpegOptions& options);

// The bytes with the program's stamp (a comment segment) put right after the start-of-image
// marker, as a converted file of an earlier run has it; `jpeg` may also be any text after that marker.
std::string withKestrimStamp(std::string_view jpeg);
// The bytes without the stamp segment that the program's encoder writes: the file as it would be
// unstamped.
std::string withoutKestrimStamp(std::string bytes);

struct GifFrameOptions {
    int left = 0, top = 0;
    int width = 0, height = 0;     // 0: the logical screen's size
    int localColours = 0;          // 2..256 (a power of two) writes a local table; 0 none
    std::vector<Rgb> localPalette; // empty: defaultPalette(localColours, 2)
    bool interlaced = false;
    std::vector<std::uint8_t> indices; // width * height colour indices; empty: a noisy gradient
    // Graphic control extension written right before this frame's image descriptor.
    bool control = false;
    bool transparent = false;
    int transparentIndex = 0;
    int delayCentiseconds = 0; // the control's delay before the next frame
    int disposal = 0;          // the control's disposal method: 1 keep, 2 clear to background, 3 restore
};

struct GifOptions {
    bool gif89 = true;
    int width = 32, height = 24;    // the logical screen
    int globalColours = 16;         // 2..256 (a power of two) writes a global table; 0 none
    std::vector<Rgb> globalPalette; // empty: defaultPalette(globalColours, 1)
    bool loopingExtension = false;  // NETSCAPE2.0 application extension before the first frame
    int loopRepetitions = 0;        // what the NETSCAPE2.0 block asks for: 0 for ever
    bool comment = false;           // comment extension before the first frame
    // A graphic control extension (transparent, index 0) after the first image's data instead of
    // before it; the first frame's own control flag is then ignored.
    bool controlAfterFirstImage = false;
    std::vector<GifFrameOptions> frames{GifFrameOptions{}}; // more than one: an animated GIF
};

// A palette of `count` distinct colours; `seed` gives another set.
std::vector<Rgb> defaultPalette(int count, unsigned seed = 1);
std::string makeGif(const GifOptions& options);
// A pencil drawing: thin light-grey strokes on white (hatching, a grid, one-pixel dots) in a
// two-colour palette. Faint fine lines are what a JPEG at quality 80 loses visibly: the luma SSIM
// of its encoding stays well under 0.95.
GifOptions lineArtGif(int width, int height);
// A 120x90 GIF whose colour 3 is transparent.
GifOptions transparentGif();
std::string writeGif(std::string_view path, const GifOptions& options);

// Facts of a JPEG file as a decoder sees them, read back with libjpeg.
struct JpegFacts {
    bool ok = false;
    int width = 0, height = 0;
    int components = 0;
    bool progressive = false;
    bool adobeMarker = false;
    std::array<int, 3> hSampling{}, vSampling{};
    std::array<int, 64> lumaQuant{}; // table 0 in natural (row-major) order
    int estimatedQuality = 0;        // the libjpeg quality whose scaled standard table is closest
    int appMarkers = 0;              // number of APPn markers other than JFIF (APP0) and Adobe (APP14)
    std::vector<std::uint8_t> iccProfile;
    bool hasExif = false;
};
JpegFacts readJpegFacts(std::string_view path);

// libjpeg's standard luminance table scaled for a quality, natural order, as jpeg_set_quality does.
std::array<int, 64> standardLumaQuant(int quality);

// Decodes a JPEG plainly with libjpeg to RGB, without any orientation handling.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};
RgbPicture decodeJpegPlain(std::string_view path);

} // namespace kestrim::test

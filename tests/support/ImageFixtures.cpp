/*
 * Builds JPEG and GIF bytes for the tests and reads JPEGs back to check them. A picture starts as
 * packed RGB or palette indices, from the caller or from repeatable generators. makeJpeg converts
 * it to the wanted colour form and passes it to libjpeg through compress, while makeGif writes its
 * blocks and LZW data by hand. On the way back readJpegFacts collects header and marker facts and
 * decodeJpegPlain the pixels. compress, readRawFacts and decodePlain leave libjpeg errors by
 * longjmp, so they work on plain data and their callers free the buffers.
 */
#include "tests/support/ImageFixtures.h"

#include "imaging/JpegCodec.h"
#include "platform/DiskFiles.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include <jpeglib.h>

namespace kestrim::test {
namespace {

// ---- pictures ----------------------------------------------------------------------------------

unsigned nextNoise(unsigned& state) {
    // A linear congruential step with fixed constants: the same seed gives the same sequence in
    // each run, so fixtures are repeatable. The result comes from the higher bits, as the low bits
    // of such a generator repeat after short periods.
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
}

bool inMarkerBlock(int x, int y, int width, int height) {
    // The top left quarter of each side, at least one pixel: a 120 by 90 picture has a block of 30
    // by 22.
    return x < std::max(1, width / 4) && y < std::max(1, height / 4);
}

std::string stored(std::string_view path, std::string bytes) {
    // A failed write throws, so a test stops at its fixture instead of failing later on an absent
    // file.
    if (!platform::DiskFiles().writeAtomic(path, bytes))
        throw std::runtime_error("cannot write fixture " + std::string(path));
    return std::string(path);
}

// ---- JPEG --------------------------------------------------------------------------------------

struct ErrorJump {
    // Must stay the first member: libjpeg only knows the address of pub, and jumpOnError casts it
    // back to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Stands in for libjpeg's default error_exit, which ends the process. It must not return, as
// libjpeg does not expect to go on after an error.
[[noreturn]] void jumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}
// Swallows warnings and trace messages, which libjpeg would print to stderr. Damage that libjpeg
// only warns about therefore does not fail a read.
void quiet(j_common_ptr, int) {}

// What compress needs, as borrowed pointers that must outlive the call. exif must point to a
// string by then; an empty one means no EXIF marker.
struct Encoding {
    const JpegOptions* options;
    const std::uint8_t* samples;
    int components;
    J_COLOR_SPACE inSpace;
    const std::string* exif;
};

// libjpeg reports errors by longjmp into this frame, so nothing here has a destructor.
bool compress(const Encoding& e, unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct c;
    ErrorJump err;
    c.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpOnError;
    // The error handler has to be in place before this point, and the jump target has to be set
    // before the first libjpeg call that can fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        return false;
    }
    jpeg_create_compress(&c);
    // libjpeg allocates the output with malloc and stores it through out; the caller releases it
    // with free.
    jpeg_mem_dest(&c, out, outSize);
    c.image_width = static_cast<JDIMENSION>(e.options->width);
    c.image_height = static_cast<JDIMENSION>(e.options->height);
    c.input_components = e.components;
    c.in_color_space = e.inSpace;
    // Derives the file's colour space from in_color_space, so that must be set first. It also
    // resets the quantisation tables, so the quality has to follow it.
    jpeg_set_defaults(&c);
    // CMYK input is stored as CMYK by default; YCCK has to be asked for.
    if (e.options->colour == JpegColour::Ycck)
        jpeg_set_colorspace(&c, JCS_YCCK);
    // TRUE caps the table entries at 255, the limit for baseline JPEG, which shows at low
    // qualities.
    jpeg_set_quality(&c, e.options->quality, TRUE);
    // The scan script depends on the component count and colour space, so it is built after both
    // are settled.
    if (e.options->progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // Extra markers are only accepted between jpeg_start_compress and the first scanline.
    if (!e.exif->empty())
        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(e.exif->data()),
                          static_cast<unsigned>(e.exif->size()));
    // Splits a profile that is too long for one APP2 segment over several.
    if (!e.options->iccProfile.empty())
        jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(e.options->iccProfile.data()),
                               static_cast<unsigned>(e.options->iccProfile.size()));
    // Rows are tightly packed, without padding, so samples must hold stride times height bytes.
    const std::size_t stride =
        static_cast<std::size_t>(e.options->width) * static_cast<std::size_t>(e.components);
    while (c.next_scanline < c.image_height) {
        // The library's row type is not const, but compression only reads the samples.
        JSAMPROW row = const_cast<JSAMPROW>(e.samples + c.next_scanline * stride);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

void put16(std::string& s, unsigned v, bool bigEndian) {
    // The orientation tag 0x0112 becomes 12 01 in little-endian order and 01 12 in big-endian
    // order.
    char lo = static_cast<char>(v & 0xff), hi = static_cast<char>((v >> 8) & 0xff);
    s += bigEndian ? hi : lo;
    s += bigEndian ? lo : hi;
}

void put32(std::string& s, unsigned v, bool bigEndian) {
    // The half that comes first depends on the byte order too: 8 is written 08 00 00 00 or 00 00
    // 00 08.
    put16(s, bigEndian ? v >> 16 : v & 0xffff, bigEndian);
    put16(s, bigEndian ? v & 0xffff : v >> 16, bigEndian);
}

// Writes one 12-byte IFD entry: tag, type, count and a four-byte value field. A SHORT sits at the
// start of that field in both byte orders, so the padding follows the value; put32 would misplace
// it in a big-endian block.
void putIfdShort(std::string& s, unsigned tag, unsigned value, bool be) {
    put16(s, tag, be);
    put16(s, 3, be); // SHORT
    put32(s, 1, be);
    put16(s, value, be);
    put16(s, 0, be);
}

// An EXIF APP1 body with a two-entry IFD0: an image width tag, then the orientation.
std::string exifBlock(const JpegOptions& options) {
    if (options.exifOrientation == 0)
        return {};
    const bool be = options.exifBigEndian;
    // The explicit length keeps both NUL bytes that end the identifier.
    std::string s("Exif\0\0", 6);
    s += be ? "MM" : "II";
    put16(s, 42, be);
    // Offset of IFD0, counted from the byte order mark and not from "Exif": 2 bytes of mark, 2 of
    // the number 42 and 4 of this offset make 8.
    put32(s, 8, be);
    put16(s, 2, be);
    // TIFF wants the entries in ascending tag order, so the width goes before the orientation.
    putIfdShort(s, 0x0100, static_cast<unsigned>(options.width), be);
    putIfdShort(s, 0x0112, static_cast<unsigned>(options.exifOrientation), be);
    // No further IFD follows.
    put32(s, 0, be);
    return s;
}

std::vector<std::uint8_t> toGrey(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> grey(rgb.size() / 3);
    // The weights add up to 1000, so white stays 255. The division cuts off: pure red gives 76245
    // / 1000 = 76.
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<std::uint8_t>((299 * rgb[3 * i] + 587 * rgb[3 * i + 1] + 114 * rgb[3 * i + 2]) /
                                            1000);
    return grey;
}

// Photoshop's convention: ink amounts stored inverted (255 = no ink), with black taken out
// multiplicatively so that R = C' * K' / 255 on the stored values gives the colour back.
std::vector<std::uint8_t> toAdobeCmyk(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> out(rgb.size() / 3 * 4);
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
        // The brightest channel becomes the stored black, and the others are scaled up by 255 / mx
        // with rounding. (100, 50, 200) gives 128, 64, 255 and black 200; going back, 128 * 200 /
        // 255 is 100. Pure black would divide by zero, so it gets no colour ink, only black.
        const int mx = std::max({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
        for (int ch = 0; ch < 3; ++ch)
            out[4 * i + ch] =
                static_cast<std::uint8_t>(mx == 0 ? 255 : (rgb[3 * i + ch] * 255 + mx / 2) / mx);
        out[4 * i + 3] = static_cast<std::uint8_t>(mx);
    }
    return out;
}

// ---- GIF ---------------------------------------------------------------------------------------

class BitWriter {
  public:
    void put(unsigned code, int bits) {
        // Codes are packed from the low bit up, as GIF wants: 4 and then 1, three bits each, make
        // binary 001100. Fewer than 8 bits stay behind after each call, so a 12-bit code always
        // fits.
        acc_ |= code << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_ += static_cast<char>(acc_ & 0xff);
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    std::string finish() {
        // The last partial byte is padded with zero bits.
        if (count_ > 0)
            bytes_ += static_cast<char>(acc_ & 0xff);
        return bytes_;
    }

  private:
    unsigned acc_ = 0;
    int count_ = 0;
    std::string bytes_;
};

// Plain GIF LZW with the variable code width and a clear code when the table fills.
std::string lzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    // The codes below clear stand for single pixels, so each index must be less than clear. The
    // first free code is the one after eoi.
    const unsigned clear = 1u << minCodeSize, eoi = clear + 1;
    std::unordered_map<unsigned, unsigned> table;
    unsigned next = eoi + 1;
    int bits = minCodeSize + 1;
    BitWriter w;
    w.put(clear, bits);
    unsigned prefix = indices.empty() ? 0 : indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        // A sequence is keyed by the code of its beginning and the next pixel. The pixel fills the
        // low 8 bits, so different pairs never share a key.
        const unsigned key = (prefix << 8) | indices[i];
        if (auto it = table.find(key); it != table.end()) {
            prefix = it->second;
            continue;
        }
        w.put(prefix, bits);
        // The width grows just when a decoder's does. The decoder's table is one entry behind, so
        // the test uses next before the new entry is added. With a minimum size of 2, next starts
        // at 6: the first three pixel codes after clear take 3 bits, and when next is 8 the
        // following ones take 4.
        if (next >= (1u << bits) && bits < 12)
            ++bits;
        // Codes up to 4094 are assigned. Then a clear code, still in the old width, makes the
        // decoder start afresh along with this table.
        if (next < 4095) {
            table[key] = next++;
        } else {
            w.put(clear, bits);
            table.clear();
            next = eoi + 1;
            bits = minCodeSize + 1;
        }
        prefix = indices[i];
    }
    if (!indices.empty()) {
        // The loop always leaves one sequence unwritten. Its code can widen the next one as well,
        // so the end code needs the same width check.
        w.put(prefix, bits);
        if (next >= (1u << bits) && bits < 12)
            ++bits;
    }
    w.put(eoi, bits);
    return w.finish();
}

void putSubBlocks(std::string& out, const std::string& data) {
    // Each block holds at most 255 bytes after its length byte, so 600 bytes become 255, 255 and
    // 90. The zero length written at the end closes the chain, and is all that empty data
    // produces.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out += static_cast<char>(n);
        out.append(data, at, n);
    }
    out += '\0';
}

int tableBits(int colours) {
    // At least 1, as a GIF table has no fewer than two entries: 2 colours give 1 bit, 5 give 3.
    int bits = 1;
    while ((1 << bits) < colours)
        ++bits;
    return bits;
}

void putPalette(std::string& out, const std::vector<Rgb>& given, int colours, unsigned seed) {
    const std::vector<Rgb> palette = given.empty() ? defaultPalette(colours, seed) : given;
    // The table is filled up to a power of two, since its size is stored as an exponent; 5 colours
    // write 8 entries. Colours beyond that size are dropped.
    for (int i = 0; i < (1 << tableBits(colours)); ++i) {
        const Rgb c = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : Rgb{};
        out += static_cast<char>(c.r);
        out += static_cast<char>(c.g);
        out += static_cast<char>(c.b);
    }
}

void putControl(std::string& out, bool transparent, int index, int delay = 0, int disposal = 0) {
    out += "\x21\xF9\x04";
    // Disposal takes bits 2 to 4 and the transparency flag bit 0, so disposal 2 with transparency
    // gives 9.
    out += static_cast<char>((disposal & 7) << 2 | (transparent ? 1 : 0));
    put16(out, static_cast<unsigned>(delay), false);
    out += static_cast<char>(index);
    out += '\0';
}

std::vector<std::uint8_t> defaultIndices(int w, int h, int colours) {
    std::vector<std::uint8_t> idx(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The fixed seed makes the indices depend on the size and colour count alone. The noise breaks
    // up the diagonal stripes, and the marker block is index 0.
    unsigned noise = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v =
                inMarkerBlock(x, y, w, h) ? 0 : (x + 2 * y + static_cast<int>(nextNoise(noise) % 3));
            idx[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(v % colours);
        }
    return idx;
}

std::vector<std::uint8_t> interlacedOrder(const std::vector<std::uint8_t>& idx, int w, int h) {
    std::vector<std::uint8_t> out;
    out.reserve(idx.size());
    // Four passes: for 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. idx must
    // hold w * h entries.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < h; y += steps[pass])
            out.insert(out.end(), idx.begin() + y * w, idx.begin() + (y + 1) * w);
    return out;
}

void putFrame(std::string& out, const GifOptions& options, const GifFrameOptions& f) {
    // A zero size means that of the whole picture.
    const int w = f.width ? f.width : options.width, h = f.height ? f.height : options.height;
    out += '\x2C';
    put16(out, static_cast<unsigned>(f.left), false);
    put16(out, static_cast<unsigned>(f.top), false);
    put16(out, static_cast<unsigned>(w), false);
    put16(out, static_cast<unsigned>(h), false);
    int packed = f.interlaced ? 0x40 : 0;
    // The top bit announces a local table, and the low three bits hold its exponent less one: 4
    // colours give 0x81.
    if (f.localColours > 0)
        packed |= 0x80 | (tableBits(f.localColours) - 1);
    out += static_cast<char>(packed);
    if (f.localColours > 0)
        putPalette(out, f.localPalette, f.localColours, 2);
    // Without either table the indices are still drawn from two colours.
    const int colours = f.localColours > 0 ? f.localColours : std::max(2, options.globalColours);
    std::vector<std::uint8_t> idx = f.indices.empty() ? defaultIndices(w, h, colours) : f.indices;
    // Indices are given in display order from the top; interlacing happens only here.
    if (f.interlaced)
        idx = interlacedOrder(idx, w, h);
    // GIF allows no code size below 2, even for a two-colour picture.
    const int minCodeSize = std::max(2, tableBits(colours));
    out += static_cast<char>(minCodeSize);
    putSubBlocks(out, lzwEncode(idx, minCodeSize));
}

// A picture of the given size whose pixels `colour` sets, but for the red marker block.
template <typename Colour>
std::vector<std::uint8_t> paintedPicture(int width, int height, Colour colour) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                   3];
            // colour is not called for the marker block, so a generator's noise advances only on
            // the pixels outside it.
            if (inMarkerBlock(x, y, width, height)) {
                p[0] = 255, p[1] = 0, p[2] = 0;
                continue;
            }
            colour(x, y, p);
        }
    return rgb;
}

} // namespace

std::vector<std::uint8_t> testPicture(int width, int height, unsigned seed) {
    unsigned noise = seed;
    return paintedPicture(width, height, [&](int x, int y, std::uint8_t* p) {
        // One noise value from -24 to 23 is shared by the three channels, with opposite signs in
        // red and green and half strength in blue.
        const int n = static_cast<int>(nextNoise(noise) % 48) - 24;
        p[0] = static_cast<std::uint8_t>(std::clamp(40 + x * 180 / std::max(1, width) + n, 0, 255));
        p[1] = static_cast<std::uint8_t>(std::clamp(60 + y * 160 / std::max(1, height) - n, 0, 255));
        p[2] = static_cast<std::uint8_t>(
            std::clamp(200 - (x + y) * 120 / std::max(1, width + height) + n / 2, 0, 255));
    });
}

std::vector<std::uint8_t> smoothPicture(int width, int height) {
    const double discs[][3] = {{0.6, 0.4, 0.2}, {0.3, 0.7, 0.15}, {0.8, 0.8, 0.1}}; // centre x, y, radius
    return paintedPicture(width, height, [&](int x, int y, std::uint8_t* p) {
        const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
        double c[3] = {60 + 150 * u, 70 + 140 * v, 200 - 120 * (u + v) / 2};
        for (const auto& d : discs) {
            const double distance = std::hypot(u - d[0], v - d[1]) / d[2];
            // The disc's colour fades in from the rim, reaching its full share of 0.7 at two
            // thirds of the radius. There is no noise, and all positions are fractions of the
            // size, so the design scales with the picture.
            const double weight = std::clamp((1 - distance) * 3, 0.0, 1.0) * 0.7;
            c[0] += (240 - c[0]) * weight, c[1] += (200 - c[1]) * weight, c[2] += (40 - c[2]) * weight;
        }
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = static_cast<std::uint8_t>(std::clamp(c[ch], 0.0, 255.0));
    });
}

Rgb pixelAt(std::span<const std::uint8_t> rgb, int width, int x, int y) {
    // Nothing is checked, so x and y must lie inside the picture. At width 10, pixel (2, 1) starts
    // at byte 36.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return Rgb{rgb[at], rgb[at + 1], rgb[at + 2]};
}

std::string withKestrimStamp(std::string_view jpeg) {
    const std::string_view soi = "\xFF\xD8";
    // The start marker is taken off and written again before the comment, so the stamp comes
    // directly after it and the marker is not doubled.
    if (jpeg.substr(0, 2) == soi)
        jpeg.remove_prefix(2);
    const std::string stamp(imaging::kestrimStamp);
    std::string bytes(soi);
    bytes += "\xFF\xFE";
    // A JPEG segment's length is big-endian and counts its own two bytes, but not the marker.
    bytes += static_cast<char>((stamp.size() + 2) >> 8);
    bytes += static_cast<char>((stamp.size() + 2) & 0xFF);
    return bytes + stamp + std::string(jpeg);
}

std::string withoutKestrimStamp(std::string bytes) {
    const std::string stamp(imaging::kestrimStamp);
    std::string segment = "\xFF\xFE";
    segment += static_cast<char>((stamp.size() + 2) >> 8);
    segment += static_cast<char>((stamp.size() + 2) & 0xFF);
    segment += stamp;
    // The match covers marker, length and text, so a comment that merely begins with the stamp
    // stays. Only the first match goes, and bytes without one come back unchanged.
    if (const std::size_t at = bytes.find(segment); at != std::string::npos)
        bytes.erase(at, segment.size());
    return bytes;
}

std::string makeJpeg(const JpegOptions& options) {
    const std::vector<std::uint8_t> rgb =
        options.rgb.empty() ? testPicture(options.width, options.height) : options.rgb;
    std::vector<std::uint8_t> samples;
    Encoding e{&options, rgb.data(), 3, JCS_RGB, nullptr};
    if (options.colour == JpegColour::Grey) {
        samples = toGrey(rgb);
        e = Encoding{&options, samples.data(), 1, JCS_GRAYSCALE, nullptr};
    } else if (options.colour != JpegColour::Rgb) {
        // YCCK takes this path too: libjpeg gets CMYK samples and converts them itself.
        samples = toAdobeCmyk(rgb);
        e = Encoding{&options, samples.data(), 4, JCS_CMYK, nullptr};
    }
    const std::string exif = exifBlock(options);
    e.exif = &exif;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = compress(e, &buffer, &size);
    std::string bytes = ok ? std::string(reinterpret_cast<const char*>(buffer), size) : std::string();
    // The bytes are copied and the buffer released before the throw, so a failed encoding does not
    // leak it.
    std::free(buffer);
    if (!ok)
        throw std::runtime_error("cannot encode the fixture JPEG");
    return bytes;
}

std::string writeJpeg(std::string_view path, const JpegOptions& options) {
    return stored(path, makeJpeg(options));
}

std::vector<Rgb> defaultPalette(int count, unsigned seed) {
    std::vector<Rgb> palette(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // 97 is odd, so the red values of the first 256 entries all differ and no colour repeats.
        // The seed shifts them, which keeps the default global table (seed 1) and local tables
        // (seed 2) apart at each index.
        const auto r = static_cast<std::uint8_t>((static_cast<unsigned>(i) * 97u + seed * 13u) % 256u);
        palette[static_cast<std::size_t>(i)] =
            Rgb{r, static_cast<std::uint8_t>((static_cast<unsigned>(i) * 53u + seed * 101u) % 256u),
                static_cast<std::uint8_t>(255 - r)};
    }
    return palette;
}

GifOptions transparentGif() {
    GifOptions gif;
    gif.width = 120;
    gif.height = 90;
    gif.frames[0].control = true;
    gif.frames[0].transparent = true;
    gif.frames[0].transparentIndex = 3;
    return gif;
}

GifOptions lineArtGif(int width, int height) {
    GifOptions gif;
    gif.width = width;
    gif.height = height;
    gif.globalColours = 2;
    // Two colours only 25 levels apart, so the drawing is faint. The indices are set here, so
    // there is no marker block.
    gif.globalPalette = {{255, 255, 255}, {230, 230, 230}};
    GifFrameOptions& frame = gif.frames[0];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool hatch = (x + y) % 5 == 0;
            const bool grid = x % 7 == 0 || y % 9 == 0;
            const bool dot = (x * 7 + y * 13) % 11 == 0;
            frame.indices.push_back(hatch || grid || dot ? 1 : 0);
        }
    return gif;
}

std::string makeGif(const GifOptions& options) {
    std::string out = options.gif89 ? "GIF89a" : "GIF87a";
    put16(out, static_cast<unsigned>(options.width), false);
    put16(out, static_cast<unsigned>(options.height), false);
    // 0x70 declares 8 bits per primary colour. A global table adds the top bit and its exponent
    // less one, so 16 colours give 0xF3.
    out += static_cast<char>(0x70 |
                             (options.globalColours > 0 ? 0x80 | (tableBits(options.globalColours) - 1) : 0));
    // Background index and pixel aspect ratio, both zero.
    out += std::string(2, '\0');
    if (options.globalColours > 0)
        putPalette(out, options.globalPalette, options.globalColours, 1);
    if (options.loopingExtension) {
        out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        put16(out, static_cast<unsigned>(options.loopRepetitions), false);
        out += '\0';
    }
    if (options.comment) {
        out += "\x21\xFE";
        putSubBlocks(out, "made for a test");
    }
    for (std::size_t i = 0; i < options.frames.size(); ++i) {
        const GifFrameOptions& f = options.frames[i];
        // A control block applies to the image after it, so it normally precedes its frame. With
        // controlAfterFirstImage the first frame goes without, and a fixed block naming index 0 as
        // transparent follows its pixels instead.
        if (f.control && !(i == 0 && options.controlAfterFirstImage))
            putControl(out, f.transparent, f.transparentIndex, f.delayCentiseconds, f.disposal);
        putFrame(out, options, f);
        if (i == 0 && options.controlAfterFirstImage)
            putControl(out, true, 0);
    }
    out += '\x3B';
    return out;
}

std::string writeGif(std::string_view path, const GifOptions& options) {
    return stored(path, makeGif(options));
}

std::array<int, 64> standardLumaQuant(int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    c.in_color_space = JCS_RGB;
    c.input_components = 3;
    // Nothing is compressed; the object only serves to have libjpeg scale its standard table. At
    // quality 50 it is unscaled and begins with 16.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    std::array<int, 64> table{};
    for (int i = 0; i < 64; ++i)
        table[static_cast<std::size_t>(i)] = c.quant_tbl_ptrs[0]->quantval[i];
    jpeg_destroy_compress(&c);
    return table;
}

namespace {

// Has no destructor, so a longjmp may pass over it. icc is malloc'd by libjpeg and freed by
// readJpegFacts.
struct RawFacts {
    int width, height, components, progressive, adobe, appMarkers, exif;
    int h[3], v[3], quant[64];
    JOCTET* icc;
    unsigned iccLength;
};

// Errors longjmp into this frame; it holds only plain data.
bool readRawFacts(const std::string* bytes, RawFacts* f) {
    jpeg_decompress_struct d;
    ErrorJump err;
    d.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpOnError;
    err.pub.emit_message = quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes->data()),
                 static_cast<unsigned long>(bytes->size()));
    // Markers are only kept if asked for before the header is read; 0xFFFF keeps them whole.
    for (int m = 0; m < 16; ++m)
        jpeg_save_markers(&d, JPEG_APP0 + m, 0xFFFF);
    jpeg_read_header(&d, TRUE);
    *f = RawFacts{static_cast<int>(d.image_width),
                  static_cast<int>(d.image_height),
                  d.num_components,
                  d.progressive_mode,
                  d.saw_Adobe_marker,
                  0,
                  0,
                  {},
                  {},
                  {},
                  nullptr,
                  0};
    // There is room for three components: a grey file leaves the rest zero, and the fourth of a
    // CMYK file is not recorded.
    for (int i = 0; i < 3 && i < d.num_components; ++i)
        f->h[i] = d.comp_info[i].h_samp_factor, f->v[i] = d.comp_info[i].v_samp_factor;
    for (int i = 0; i < 64 && d.quant_tbl_ptrs[0]; ++i)
        f->quant[i] = d.quant_tbl_ptrs[0]->quantval[i];
    for (jpeg_saved_marker_ptr m = d.marker_list; m; m = m->next) {
        // APP0 and APP14, where the JFIF and Adobe headers live, are not counted.
        f->appMarkers += m->marker != JPEG_APP0 && m->marker != JPEG_APP0 + 14;
        // The literal's own terminator supplies the sixth byte, so both NULs are compared.
        f->exif |=
            m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0", 6) == 0;
    }
    // The profile is a copy, so it outlasts the decompressor; without one the pointer is null and
    // the length zero.
    jpeg_read_icc_profile(&d, &f->icc, &f->iccLength);
    jpeg_destroy_decompress(&d);
    return true;
}

} // namespace

JpegFacts readJpegFacts(std::string_view path) {
    JpegFacts facts;
    const auto bytes = platform::DiskFiles().readBytes(path);
    RawFacts raw{};
    if (!bytes || !readRawFacts(&*bytes, &raw))
        return facts;
    facts.ok = true;
    facts.width = raw.width, facts.height = raw.height, facts.components = raw.components;
    facts.progressive = raw.progressive != 0, facts.adobeMarker = raw.adobe != 0;
    facts.appMarkers = raw.appMarkers, facts.hasExif = raw.exif != 0;
    for (std::size_t i = 0; i < 3; ++i)
        facts.hSampling[i] = raw.h[i], facts.vSampling[i] = raw.v[i];
    std::copy(std::begin(raw.quant), std::end(raw.quant), facts.lumaQuant.begin());
    facts.iccProfile.assign(raw.icc, raw.icc + raw.iccLength);
    std::free(raw.icc);
    long best = -1;
    // Estimates the quality as the one whose standard table has the smallest sum of absolute
    // differences from the file's. On a tie the lowest quality stays.
    for (int q = 1; q <= 100; ++q) {
        const auto table = standardLumaQuant(q);
        long diff = 0;
        for (std::size_t i = 0; i < 64; ++i)
            diff += std::abs(table[i] - facts.lumaQuant[i]);
        if (best < 0 || diff < best)
            best = diff, facts.estimatedQuality = q;
    }
    return facts;
}

namespace {

// Errors longjmp into this frame; the pixel buffer is malloc'd and freed by the caller.
bool decodePlain(const std::string* bytes, unsigned char** pixels, int* w, int* h) {
    jpeg_decompress_struct d;
    ErrorJump err;
    d.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpOnError;
    err.pub.emit_message = quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes->data()),
                 static_cast<unsigned long>(bytes->size()));
    jpeg_read_header(&d, TRUE);
    // Reading the header chooses a default output space, so this must come after it and before
    // decompression starts. libjpeg has no conversion from CMYK or YCCK to RGB, so such files
    // return false.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    *w = static_cast<int>(d.output_width), *h = static_cast<int>(d.output_height);
    *pixels = static_cast<unsigned char*>(
        std::malloc(static_cast<std::size_t>(*w) * static_cast<std::size_t>(*h) * 3));
    while (d.output_scanline < d.output_height) {
        // The buffer is already in the caller's pointer, so an error halfway through the rows
        // still leaves it where the caller can free it.
        JSAMPROW row =
            *pixels + static_cast<std::size_t>(d.output_scanline) * static_cast<std::size_t>(*w) * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return true;
}

} // namespace

RgbPicture decodeJpegPlain(std::string_view path) {
    RgbPicture picture;
    const auto bytes = platform::DiskFiles().readBytes(path);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    if (bytes && decodePlain(&*bytes, &pixels, &w, &h)) {
        picture.width = w, picture.height = h;
        picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    }
    // Also releases a partly filled buffer after a failed decode; if none was allocated the
    // pointer is null and free does nothing.
    std::free(pixels);
    return picture;
}

} // namespace kestrim::test

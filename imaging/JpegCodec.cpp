#include "imaging/JpegCodec.h"

#include "imaging/ExifOrientation.h"
#include "imaging/JpegLib.h"
#include "imaging/JpegOutputBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kestrim::imaging {
namespace {

constexpr int cmykStripRows = 16;
constexpr std::uint64_t bytesPerBlock = 64 * sizeof(JCOEF);
// libjpeg's own tables and row buffers, beyond what memoryOf counts.
constexpr std::uint64_t jpegWorkingBytes = 4ull << 20;

int readHeader(JpegDecompressor& d, std::string_view bytes, bool keepIcc) {
    return d.run([&] {
        jpeg_mem_src(d.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_save_markers(d.get(), JPEG_APP0 + 1, 0xFFFF);
        if (keepIcc)
            jpeg_save_markers(d.get(), JPEG_APP0 + 2, 0xFFFF);
        jpeg_read_header(d.get(), TRUE);
    });
}

// 8x8 blocks of all components, rounded up to whole sampling units as libjpeg stores them.
std::uint64_t blocksOf(JpegDecompressor& d) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < d->num_components; ++c) {
        const jpeg_component_info& comp = d->comp_info[c];
        const auto h = static_cast<std::uint64_t>(std::max(comp.h_samp_factor, 1));
        const auto v = static_cast<std::uint64_t>(std::max(comp.v_samp_factor, 1));
        blocks += (comp.width_in_blocks + h - 1) / h * h * ((comp.height_in_blocks + v - 1) / v * v);
    }
    return blocks;
}

// Progressive files, and sequential ones whose first scan leaves components out, are gathered
// whole in a coefficient buffer before any row comes out.
bool buffersWholePicture(JpegDecompressor& d) {
    return d->progressive_mode || d->comps_in_scan < d->num_components;
}

std::uint64_t memoryOf(JpegDecompressor& d) {
    return rgbBytes(d->image_width, d->image_height) + (buffersWholePicture(d) ? blocksOf(d) * bytesPerBlock : 0);
}

// The scans a progressive file may have: fewer the larger the picture, so that the work stays
// bounded whatever the count.
int scanLimitOf(JpegDecompressor& d, const DecodeLimits& limits) {
    const std::uint64_t byWork = limits.maxScanBlocks / std::max<std::uint64_t>(blocksOf(d), 1);
    return static_cast<int>(std::min<std::uint64_t>(byWork, static_cast<std::uint64_t>(limits.maxScans)));
}

int orientationOf(JpegDecompressor& d) {
    for (jpeg_saved_marker_ptr m = d->marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1) {
            const int orientation = exifOrientation(m->data, m->data_length);
            if (orientation != 1)
                return orientation;
        }
    return 1;
}

int readIccProfile(JpegDecompressor& d, std::vector<std::uint8_t>& profile) {
    JOCTET* data = nullptr;
    unsigned length = 0;
    const int status = d.run([&] { jpeg_read_icc_profile(d.get(), &data, &length); });
    if (data)
        profile.assign(data, data + length);
    std::free(data);
    return status;
}

int readRgbRows(JpegDecompressor& d, DecodedImage& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = image.rgb.data() + y * stride;
    // Whole remaining picture per call: libjpeg then fills as many rows at once as it likes.
    return d.run([&] {
        while (d->output_scanline < d->output_height)
            if (jpeg_read_scanlines(d.get(), rows.data() + d->output_scanline,
                                    d->output_height - d->output_scanline) == 0)
                break;
    });
}

// Photoshop stores CMYK inverted (255 = no ink) and marks such files with an Adobe APP14 marker;
// without that marker the values are taken as plain ink amounts.
void cmykToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, int pixels, bool inverted) {
    for (int i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int ch = 0; ch < 3; ++ch) {
            const unsigned c = inverted ? cmyk[ch] : 255u - cmyk[ch];
            rgb[ch] = static_cast<std::uint8_t>((c * k + 127) / 255);
        }
    }
}

int readCmykRows(JpegDecompressor& d, DecodedImage& image) {
    const std::size_t width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> strip(width * 4 * cmykStripRows);
    JSAMPROW rows[cmykStripRows];
    for (std::size_t i = 0; i < cmykStripRows; ++i)
        rows[i] = strip.data() + i * width * 4;
    const bool inverted = d->saw_Adobe_marker;
    while (d->output_scanline < d->output_height) {
        const JDIMENSION first = d->output_scanline;
        JDIMENSION got = 0;
        if (int status = d.run([&] { got = jpeg_read_scanlines(d.get(), rows, cmykStripRows); }))
            return status;
        if (got == 0)
            break;
        cmykToRgb(strip.data(), image.rgb.data() + first * width * 3, static_cast<int>(got * width),
                  inverted);
    }
    return 0;
}

// What a decode set up by startDecode turns out to need.
struct DecodeSetup {
    int orientation = 1;
    bool cmyk = false;
};

// Reads the header, checks the limits, keeps the ICC profile and starts the decode, up to the
// first row.
int startDecode(JpegDecompressor& d, std::string_view bytes, const DecodeLimits& limits,
                std::vector<std::uint8_t>& iccProfile, DecodeSetup& setup) {
    if (d.status())
        return d.status();
    if (int status = readHeader(d, bytes, true))
        return status;
    // Read from the header's markers only, as the query does: libjpeg keeps saving markers that
    // come between later scans, and one of those must not turn the picture another way.
    setup.orientation = orientationOf(d);
    const std::uint64_t pixels = rgbBytes(d->image_width, d->image_height);
    if (!decodableSize(d->image_width, d->image_height) || memoryOf(d) > limits.maxPictureBytes)
        return errorTooLarge;
    // libjpeg's own buffers share the budget with the pixels: past it, it stops with an error.
    d->mem->max_memory_to_use = static_cast<long>(limits.maxPictureBytes - pixels + jpegWorkingBytes);
    if (int status = readIccProfile(d, iccProfile))
        return status;
    setup.cmyk = d->jpeg_color_space == JCS_CMYK || d->jpeg_color_space == JCS_YCCK;
    // libjpeg converts YCbCr and grey straight to RGB in its fast paths; CMYK is ours to convert.
    d->out_color_space = setup.cmyk ? JCS_CMYK : JCS_RGB;
    d->dct_method = JDCT_ISLOW;
    d.limitScans(scanLimitOf(d, limits));
    return d.run([&] { jpeg_start_decompress(d.get()); });
}

// The compressor's settings for a picture of this size, up to its first row: baseline, accurate
// integer DCT, optimised Huffman tables, 4:2:0 chroma, the program's stamp and the ICC profile.
void startCompress(JpegCompressor& c, int width, int height, int quality, bool progressive,
                   const std::vector<std::uint8_t>& iccProfile) {
    c->image_width = static_cast<JDIMENSION>(width);
    c->image_height = static_cast<JDIMENSION>(height);
    c->input_components = 3;
    c->in_color_space = JCS_RGB;
    jpeg_set_defaults(c.get());
    jpeg_set_quality(c.get(), quality, TRUE);
    c->dct_method = JDCT_ISLOW;
    c->optimize_coding = TRUE;
    c->comp_info[0].h_samp_factor = c->comp_info[0].v_samp_factor = 2;
    for (int i = 1; i < 3; ++i)
        c->comp_info[i].h_samp_factor = c->comp_info[i].v_samp_factor = 1;
    if (progressive)
        jpeg_simple_progression(c.get());
    jpeg_start_compress(c.get(), TRUE);
    jpeg_write_marker(c.get(), JPEG_COM, reinterpret_cast<const JOCTET*>(kestrimStamp.data()),
                      static_cast<unsigned>(kestrimStamp.size()));
    if (!iccProfile.empty())
        jpeg_write_icc_profile(c.get(), iccProfile.data(), static_cast<unsigned>(iccProfile.size()));
}

// Encodes a picture whose rows `writeRows(c)` hands to the compressor; its status ends the encode.
template <class WriteRows>
int encodeWith(int width, int height, int quality, bool progressive, const std::vector<std::uint8_t>& iccProfile,
               JpegBytes& out, WriteRows&& writeRows) {
    JpegCompressor c;
    if (c.status())
        return c.status();
    // Room for most pictures at the start, so that the buffer seldom grows.
    JpegOutputBuffer output(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height) / 6 +
                            iccProfile.size() + 16384);
    if (!output.ok())
        return errorTooLarge;
    int status = c.run([&] {
        output.attach(*c.get());
        startCompress(c, width, height, quality, progressive, iccProfile);
    });
    if (status == 0)
        status = writeRows(c);
    if (status == 0)
        status = c.run([&] { jpeg_finish_compress(c.get()); });
    if (status)
        return status;
    output.handTo(out);
    return 0;
}

// Hands the rest of the decode to `take(rows, count)` a strip at a time, CMYK turned into RGB;
// after a failing `take` the decode runs on to its end, so its own status is still known.
template <class Take> int streamRows(JpegDecompressor& d, bool cmyk, Take&& take, int& takeStatus) {
    const std::size_t width = d->output_width;
    std::vector<std::uint8_t> strip(width * (cmyk ? 4 : 3) * cmykStripRows), rgb(cmyk ? width * 3 * cmykStripRows : 0);
    JSAMPROW rows[cmykStripRows], rgbRows[cmykStripRows];
    for (std::size_t i = 0; i < cmykStripRows; ++i) {
        rows[i] = strip.data() + i * width * (cmyk ? 4 : 3);
        rgbRows[i] = cmyk ? rgb.data() + i * width * 3 : rows[i];
    }
    const bool inverted = d->saw_Adobe_marker;
    while (d->output_scanline < d->output_height) {
        JDIMENSION got = 0;
        if (int status = d.run([&] { got = jpeg_read_scanlines(d.get(), rows, cmykStripRows); }))
            return status;
        if (got == 0)
            break;
        if (cmyk)
            cmykToRgb(strip.data(), rgb.data(), static_cast<int>(got * width), inverted);
        if (takeStatus == 0)
            takeStatus = take(rgbRows, got);
    }
    return d->output_scanline < d->output_height ? errorCorruptImage : 0;
}

} // namespace

bool carriesKestrimStamp(std::string_view head) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(head[at]); };
    if (head.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return false;
    // The stamp is written among the markers before the first frame header; a segment is a 0xFF,
    // its code and a two-byte length that counts itself.
    for (std::size_t at = 2; at + 4 <= head.size() && byte(at) == 0xFF;) {
        const unsigned code = byte(at + 1);
        if (code == 0xDA || (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC))
            return false; // a scan or a frame: the header's markers are over
        const std::size_t length = (std::size_t{byte(at + 2)} << 8) | byte(at + 3);
        if (length < 2)
            return false;
        if (code == JPEG_COM && length - 2 == kestrimStamp.size() &&
            head.substr(at + 4, length - 2) == kestrimStamp)
            return true;
        at += 2 + length;
    }
    return false;
}

int readJpegInfo(std::string_view bytes, ImageInfo& info, bool& ranOutOfData) {
    JpegDecompressor d;
    if (d.status())
        return d.status();
    const int status = readHeader(d, bytes, false);
    ranOutOfData = d.errors().ranOutOfData;
    if (status)
        return status;
    const bool swap = swapsSides(orientationOf(d));
    info.width = static_cast<int>(swap ? d->image_height : d->image_width);
    info.height = static_cast<int>(swap ? d->image_width : d->image_height);
    return 0;
}

int decodeJpeg(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits) {
    JpegDecompressor d;
    DecodedImage out;
    DecodeSetup setup;
    if (int status = startDecode(d, bytes, limits, out.iccProfile, setup))
        return status;
    out.width = static_cast<int>(d->output_width);
    out.height = static_cast<int>(d->output_height);
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
    if (int status = setup.cmyk ? readCmykRows(d, out) : readRgbRows(d, out))
        return status;
    if (d->output_scanline < d->output_height)
        return errorCorruptImage;
    // jpeg_finish_decompress is left out: every row is in hand, and whatever follows the last
    // scan cannot change them.
    turnUpright(out, setup.orientation);
    image = std::move(out);
    return 0;
}

std::uint64_t jpegPixelBytes(std::string_view bytes) {
    JpegDecompressor d;
    if (d.status() || readHeader(d, bytes, false))
        return 0;
    return rgbBytes(d->image_width, d->image_height);
}

std::uint64_t jpegDecodeMemory(std::string_view bytes) {
    JpegDecompressor d;
    if (d.status() || readHeader(d, bytes, false))
        return 0;
    return memoryOf(d);
}

JpegBytes::~JpegBytes() {
    std::free(data_);
}

void JpegBytes::adopt(unsigned char* data, std::size_t size) {
    std::free(data_);
    data_ = data;
    size_ = size;
}

int encodeJpeg(const DecodedImage& image, int quality, JpegBytes& out, bool progressive) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return errorNoImage;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<JSAMPROW>(image.rgb.data() + y * stride);
    return encodeWith(image.width, image.height, quality, progressive, image.iccProfile, out, [&](JpegCompressor& c) {
        return c.run([&] { jpeg_write_scanlines(c.get(), rows.data(), c->image_height); });
    });
}

int transcodeJpeg(std::string_view bytes, std::optional<int> quality, JpegBytes& out, bool& encoded,
                  const DecodeLimits& limits) {
    encoded = false;
    JpegDecompressor d;
    std::vector<std::uint8_t> iccProfile;
    DecodeSetup setup;
    if (int status = startDecode(d, bytes, limits, iccProfile, setup))
        return status;
    if (quality && setup.orientation != 1) {
        // Turning the picture upright needs all of it.
        DecodedImage image;
        const int status = decodeJpeg(bytes, image, limits);
        encoded = status == 0 && encodeJpeg(image, *quality, out) == 0;
        return status;
    }
    std::optional<int> decodeStatus;
    if (quality) {
        const int encodeStatus = encodeWith(
            static_cast<int>(d->output_width), static_cast<int>(d->output_height), *quality, false, iccProfile, out,
            [&](JpegCompressor& c) {
                int written = 0;
                decodeStatus = streamRows(
                    d, setup.cmyk,
                    [&](JSAMPARRAY rows, JDIMENSION count) {
                        return c.run([&] { jpeg_write_scanlines(c.get(), rows, count); });
                    },
                    written);
                return *decodeStatus != 0 ? *decodeStatus : written;
            });
        encoded = encodeStatus == 0;
    }
    if (!decodeStatus) { // nothing to encode, or the encoder failed before the first row
        int unused = 0;
        decodeStatus = streamRows(
            d, setup.cmyk, [](JSAMPARRAY, JDIMENSION) { return 0; }, unused);
    }
    return *decodeStatus;
}

} // namespace kestrim::imaging

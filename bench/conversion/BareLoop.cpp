/*
 * Converts the pictures of a photo site straight through libjpeg and giflib and measures what that
 * costs. Worker threads, the calling one among them, draw picture indices from a shared atomic
 * counter, read each file into memory, decode it to packed RGB and write one JPEG per encoding.
 * The clocks stop once the threads are joined, and only then are the output sizes gathered from
 * disk. The counter is the one variable the threads change in common; each output file belongs to
 * one picture and one encoding.
 */
#include "bench/conversion/BareLoop.h"

#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace kestrim::bench {
namespace {

// "b<encoding>-<picture>.jpg", built by appending (GCC 12 warns falsely about "b" + std::to_string
// at -O3).
std::string bareFileName(std::size_t encoding, std::size_t picture) {
    std::string name = "b";
    name += std::to_string(encoding);
    name += '-';
    name += std::to_string(picture);
    name += ".jpg";
    return name;
}

// Rows follow each other without padding, three bytes per pixel in the order red, green, blue, so
// the buffer holds width * height * 3 bytes.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char[]> rgb; // not filled before the decode writes it
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// libjpeg's default error handler ends the process: fine for a benchmark of known-good files.
Picture decodeJpeg(const std::string& bytes) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr errors{};
    d.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    // jpeg_read_header fills in default decoding parameters, so the overrides come after it, and
    // before jpeg_start_decompress, which settles the output size. Forcing RGB makes grayscale
    // files yield three bytes per pixel too, as the stride assumes.
    d.out_color_space = JCS_RGB;
    d.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&d);
    Picture p{static_cast<int>(d.output_width), static_cast<int>(d.output_height), nullptr};
    const std::size_t stride = static_cast<std::size_t>(p.width) * 3;
    p.rgb.reset(new unsigned char[stride * static_cast<std::size_t>(p.height)]);
    // The library advances output_scanline itself as it delivers rows; at width 100, row 2 lands
    // at byte 600.
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = p.rgb.get() + d.output_scanline * stride;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return p;
}

// The read position in a GIF held in memory. The string is borrowed and must outlive the decoding.
struct GifSource {
    const std::string* bytes;
    std::size_t at = 0;
};

int readGifBytes(GifFileType* gif, GifByteType* into, int count) {
    auto& source = *static_cast<GifSource*>(gif->UserData);
    // Near the end the request is cut to what is left: with 4 bytes remaining, a request for 10
    // copies 4 and returns 4, and giflib takes the short count as the end of the data.
    const std::size_t n = std::min(static_cast<std::size_t>(count), source.bytes->size() - source.at);
    std::copy_n(source.bytes->data() + source.at, n, into);
    source.at += n;
    return static_cast<int>(n);
}

// The first frame of a GIF that covers its whole screen, as the benchmark's GIFs do.
Picture decodeGif(const std::string& bytes) {
    GifSource source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1)
        throw std::runtime_error("giflib could not read a picture");
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour table takes precedence over the one of the whole screen.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    Picture p{gif->SWidth, gif->SHeight, nullptr};
    const std::size_t pixels = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
    p.rgb.reset(new unsigned char[pixels * 3]);
    for (std::size_t i = 0; i < pixels; ++i) {
        // The remainder keeps an index beyond the table inside it: with 16 colours, index 18 reads
        // entry 2.
        const GifColorType& c = map->Colors[frame.RasterBits[i] % map->ColorCount];
        p.rgb[i * 3] = c.Red, p.rgb[i * 3 + 1] = c.Green, p.rgb[i * 3 + 2] = c.Blue;
    }
    DGifCloseFile(gif, &error);
    return p;
}

void encodeTo(const Picture& p, const BareEncoding& encoding, const fs::path& target) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates this buffer and enlarges it as needed. The pointer and size are final
    // only after jpeg_finish_compress, and jpeg_destroy_compress leaves the buffer to the caller,
    // hence the free after the write.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(p.width);
    c.image_height = static_cast<JDIMENSION>(p.height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // This reads in_color_space, which must be set before it, and resets the other parameters, so
    // the quality, DCT, Huffman and progression choices have to follow.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, encoding.quality, TRUE);
    c.dct_method = JDCT_ISLOW;
    c.optimize_coding = TRUE;
    if (encoding.progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    const std::size_t stride = static_cast<std::size_t>(p.width) * 3;
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = p.rgb.get() + c.next_scanline * stride;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
    std::free(out);
}

} // namespace

Measured bareLoop(const PhotoSite& site, const fs::path& outDir, const std::vector<BareEncoding>& encodings,
                  unsigned threads) {
    fs::create_directories(outDir);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to one thread. With 96 pictures, 0 to 95 are
        // handed out once each, and a thread stops at the first value of 96 or more.
        for (std::size_t i; (i = next++) < site.images.size();) {
            const SiteImage& image = site.images[i];
            const std::string bytes = readAll(fs::path(site.root) / image.relative);
            const Picture picture = image.gif ? decodeGif(bytes) : decodeJpeg(bytes);
            for (std::size_t e = 0; e < encodings.size(); ++e)
                encodeTo(picture, encodings[e], outDir / bareFileName(e, i));
        }
    };
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too, so 0 and 1 both convert on this thread
    // alone.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& thread : pool)
        thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart;
    // Counts every .jpg below outDir, so files left there by an earlier run would be included.
    Measured m = filesEndingIn(outDir, ".jpg");
    m.seconds = seconds;
    m.cpuSeconds = cpu;
    // Only the last encoding counts here: with {{40}, {80}} the files named b1-<picture>.jpg are
    // summed. The list must therefore not be empty when the site has a JPEG.
    for (std::size_t i = 0; i < site.images.size(); ++i)
        if (!site.images[i].gif)
            m.fromJpegBytes += fs::file_size(outDir / bareFileName(encodings.size() - 1, i));
    return m;
}

} // namespace kestrim::bench

#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "imaging/DecodeLimits.h"
#include "imaging/ImageFormat.h"
#include "imaging/ImagingEngine.h"

namespace kestrim::imaging {

// The shown size from the header alone (EXIF orientation applied). `ranOutOfData` tells the caller
// that the bytes ended inside the header, so a longer read of the file may succeed.
int readJpegInfo(std::string_view bytes, ImageInfo& info, bool& ranOutOfData);

// Decodes to upright 8-bit RGB, keeping the embedded ICC profile. Files whose picture data is
// cut short or damaged are refused rather than painted grey where data is missing. That includes
// a file that lacks only its end marker: libjpeg reads ahead past the last data and cannot tell
// the two apart, and refusing merely leaves the original image in place. A file over the limits
// (pixels and coefficient buffers, or scans for its size) is refused with errorTooLarge.
int decodeJpeg(std::string_view bytes, DecodedImage& image, const DecodeLimits& limits = {});

// The memory decodeJpeg holds for these bytes: the pixels and any whole-picture coefficient buffer.
std::uint64_t jpegDecodeMemory(std::string_view bytes);

// Owns an encoding's bytes, in a buffer from malloc.
class JpegBytes {
  public:
    JpegBytes() = default;
    ~JpegBytes();
    JpegBytes(const JpegBytes&) = delete;
    JpegBytes& operator=(const JpegBytes&) = delete;
    std::string_view view() const { return {reinterpret_cast<const char*>(data_), size_}; }

    // Takes over a buffer from malloc, letting go of the one held before.
    void adopt(unsigned char* data, std::size_t size);

  private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The comment that every JPEG this program encodes carries, so that a later run can tell its own
// converted files from the user's files of the same name. It names nothing of the user's.
inline constexpr std::string_view kestrimStamp = "Slimmed by Kestrim";

// The bytes (the start of a file is enough) are a JPEG that carries kestrimStamp among the markers
// before its first frame header.
bool carriesKestrimStamp(std::string_view head);

// Baseline JPEG at a libjpeg quality (1..100): accurate integer DCT, optimised Huffman tables,
// 4:2:0 chroma, and no metadata but kestrimStamp and the ICC profile. `progressive` writes
// libjpeg's standard progressive scans instead (SOF2), each with its own optimised tables.
int encodeJpeg(const DecodedImage& image, int quality, JpegBytes& out, bool progressive = false);

// Decodes the bytes strip by strip and, with a quality, encodes the strips as they come, so the
// whole picture's pixels are never held: for pictures too large to hold beside the encoder's own
// buffers. Returns decodeJpeg's status for the bytes; `encoded` tells that `out` holds what
// encodeJpeg would make of decodeJpeg's picture. A picture that must be turned upright is decoded
// whole.
[[nodiscard]] int transcodeJpeg(std::string_view bytes, std::optional<int> quality, JpegBytes& out, bool& encoded,
                  const DecodeLimits& limits = {});

// Bytes of the RGB pixels of the picture, from the header alone; 0 when it cannot be read.
std::uint64_t jpegPixelBytes(std::string_view bytes);

} // namespace kestrim::imaging

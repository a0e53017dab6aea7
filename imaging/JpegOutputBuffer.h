#pragma once
#include <cstddef>

#include "imaging/JpegLib.h"

namespace kestrim::imaging {

class JpegBytes;

// Where the compressor writes: one buffer that grows with realloc. libjpeg's own memory destination
// grows by copying into a buffer twice the size while the first stays allocated, so a large
// picture's output was held three times over at its end; realloc moves a large buffer's pages
// without copying them, and a small one is copied and let go at once.
class JpegOutputBuffer {
  public:
    explicit JpegOutputBuffer(std::size_t capacity);
    ~JpegOutputBuffer();
    JpegOutputBuffer(const JpegOutputBuffer&) = delete;
    JpegOutputBuffer& operator=(const JpegOutputBuffer&) = delete;

    // False when not even the first buffer could be had.
    bool ok() const { return target_.data != nullptr; }
    // Makes the compressor write here; before jpeg_start_compress.
    void attach(jpeg_compress_struct& compressor);
    // After jpeg_finish_compress: the bytes written, in a buffer trimmed to them.
    void handTo(JpegBytes& out);

  private:
    // The callbacks get the manager back from libjpeg; the buffer lies beside it.
    struct Target {
        jpeg_destination_mgr manager{};
        unsigned char* data = nullptr;
        std::size_t capacity = 0;
    };
    static void start(j_compress_ptr compressor);
    static boolean grow(j_compress_ptr compressor);
    static void finish(j_compress_ptr compressor);
    Target target_;
};

} // namespace kestrim::imaging

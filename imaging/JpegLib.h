#pragma once
// RAII and error handling around libjpeg. This is the only place that knows about libjpeg's
// error manager: libjpeg reports errors by calling error_exit, which must not return, so we
// longjmp out of it back to the one setjmp in guardedCall.
#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace kestrim::imaging {

struct JpegErrorState {
    jpeg_error_mgr mgr; // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    int status = 0;            // the engine error number that ended the call
    bool ranOutOfData = false; // the data ended before the decoder was done
    int scanLimit = 0;         // progressive scans allowed; 0 means no progress check
    jpeg_progress_mgr progress;
};

// Calls step(context); a libjpeg error or a corrupt-data warning inside it makes the call return
// the engine error number instead of 0. The step, and every frame it opens, must not hold objects
// with destructors: they are skipped by longjmp.
int guardedCall(JpegErrorState& state, void (*step)(void*), void* context);

template <class Step> int guarded(JpegErrorState& state, Step& step) {
    return guardedCall(
        state, [](void* s) { (*static_cast<Step*>(s))(); }, &step);
}

class JpegDecompressor {
  public:
    JpegDecompressor();
    ~JpegDecompressor();
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    // Non-zero when libjpeg could not even be set up.
    int status() const { return createStatus_; }
    jpeg_decompress_struct* get() { return &info_; }
    jpeg_decompress_struct* operator->() { return &info_; }
    JpegErrorState& errors() { return errors_; }
    // Ends the decode early (errorTooLarge) when a progressive file holds more scans than allowed;
    // hostile files use hundreds of scans over a large picture to burn time.
    void limitScans(int scans);
    template <class Step> int run(Step step) { return guarded(errors_, step); }

  private:
    jpeg_decompress_struct info_{};
    JpegErrorState errors_{};
    int createStatus_ = 0;
};

class JpegCompressor {
  public:
    JpegCompressor();
    ~JpegCompressor();
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    int status() const { return createStatus_; }
    jpeg_compress_struct* get() { return &info_; }
    jpeg_compress_struct* operator->() { return &info_; }
    template <class Step> int run(Step step) { return guarded(errors_, step); }

  private:
    jpeg_compress_struct info_{};
    JpegErrorState errors_{};
    int createStatus_ = 0;
};

} // namespace kestrim::imaging

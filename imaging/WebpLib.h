#pragma once
// RAII around libwebp, libwebpmux and libwebpdemux: every object those libraries hand out is
// released here and nowhere else. The objects that read bytes only look at them: the bytes must
// outlive the object.
#include <string_view>

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace kestrim::imaging {

// A picture to encode. Frees what the library allocated for it (imported or converted pixels);
// pixels the caller lends it through `argb` stay the caller's.
class WebpPicture {
  public:
    WebpPicture();
    ~WebpPicture();
    WebpPicture(const WebpPicture&) = delete;
    WebpPicture& operator=(const WebpPicture&) = delete;

    // False when the library refused to set it up (a version mismatch of header and library).
    bool ok() const { return ok_; }
    WebPPicture* get() { return &picture_; }
    WebPPicture* operator->() { return &picture_; }

  private:
    WebPPicture picture_{};
    bool ok_ = false;
};

// The bytes an encode writes, collected in memory.
class WebpMemoryOutput {
  public:
    WebpMemoryOutput();
    ~WebpMemoryOutput();
    WebpMemoryOutput(const WebpMemoryOutput&) = delete;
    WebpMemoryOutput& operator=(const WebpMemoryOutput&) = delete;

    // Makes the picture's encode write here.
    void attach(WebPPicture& picture);
    std::string_view view() const { return {reinterpret_cast<const char*>(writer_.mem), writer_.size}; }

  private:
    WebPMemoryWriter writer_{};
};

// Bytes that the muxer or the animation encoder assembled.
class WebpData {
  public:
    WebpData();
    ~WebpData();
    WebpData(const WebpData&) = delete;
    WebpData& operator=(const WebpData&) = delete;

    WebPData* get() { return &data_; }
    std::string_view view() const { return {reinterpret_cast<const char*>(data_.bytes), data_.size}; }

  private:
    WebPData data_{};
};

// An empty container to put an image and its chunks into.
class WebpMux {
  public:
    WebpMux();
    ~WebpMux();
    WebpMux(const WebpMux&) = delete;
    WebpMux& operator=(const WebpMux&) = delete;

    WebPMux* get() const { return mux_; }

  private:
    WebPMux* mux_ = nullptr;
};

// The chunks of a whole WebP file; get() is null when the container cannot be parsed.
class WebpDemuxer {
  public:
    explicit WebpDemuxer(std::string_view bytes);
    ~WebpDemuxer();
    WebpDemuxer(const WebpDemuxer&) = delete;
    WebpDemuxer& operator=(const WebpDemuxer&) = delete;

    WebPDemuxer* get() const { return demuxer_; }

  private:
    WebPDemuxer* demuxer_ = nullptr;
};

// An animation being encoded; get() is null when the library refused the canvas or the options.
class WebpAnimationEncoder {
  public:
    WebpAnimationEncoder(int width, int height, const WebPAnimEncoderOptions& options);
    ~WebpAnimationEncoder();
    WebpAnimationEncoder(const WebpAnimationEncoder&) = delete;
    WebpAnimationEncoder& operator=(const WebpAnimationEncoder&) = delete;

    WebPAnimEncoder* get() const { return encoder_; }

  private:
    WebPAnimEncoder* encoder_ = nullptr;
};

// Plays a WebP file (animated or not) frame by frame onto a canvas the library allocates;
// get() is null when the file cannot be parsed or the canvas not be had.
class WebpAnimationDecoder {
  public:
    WebpAnimationDecoder(std::string_view bytes, const WebPAnimDecoderOptions& options);
    ~WebpAnimationDecoder();
    WebpAnimationDecoder(const WebpAnimationDecoder&) = delete;
    WebpAnimationDecoder& operator=(const WebpAnimationDecoder&) = delete;

    WebPAnimDecoder* get() const { return decoder_; }

  private:
    WebPAnimDecoder* decoder_ = nullptr;
};

// The bytes as the libraries take them; the view must outlive every use.
WebPData webpDataOf(std::string_view bytes);

} // namespace kestrim::imaging

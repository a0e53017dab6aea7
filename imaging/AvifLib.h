#pragma once
// RAII around libavif: every object it hands out is released here and nowhere else.
#include <cstdint>
#include <string_view>

#include <avif/avif.h>

namespace kestrim::imaging {

// A YUV picture with its metadata; get() is null when it could not be allocated.
class AvifImage {
  public:
    AvifImage(std::uint32_t width, std::uint32_t height, std::uint32_t depth, avifPixelFormat format);
    ~AvifImage();
    AvifImage(const AvifImage&) = delete;
    AvifImage& operator=(const AvifImage&) = delete;

    avifImage* get() const { return image_; }
    avifImage* operator->() const { return image_; }

  private:
    avifImage* image_ = nullptr;
};

class AvifEncoder {
  public:
    AvifEncoder();
    ~AvifEncoder();
    AvifEncoder(const AvifEncoder&) = delete;
    AvifEncoder& operator=(const AvifEncoder&) = delete;

    avifEncoder* get() const { return encoder_; }
    avifEncoder* operator->() const { return encoder_; }

  private:
    avifEncoder* encoder_ = nullptr;
};

// Reads from bytes that it does not copy: they must outlive the decoder.
class AvifDecoder {
  public:
    AvifDecoder();
    ~AvifDecoder();
    AvifDecoder(const AvifDecoder&) = delete;
    AvifDecoder& operator=(const AvifDecoder&) = delete;

    avifDecoder* get() const { return decoder_; }
    avifDecoder* operator->() const { return decoder_; }

  private:
    avifDecoder* decoder_ = nullptr;
};

// Bytes that the encoder wrote.
class AvifBytes {
  public:
    AvifBytes() = default;
    ~AvifBytes();
    AvifBytes(const AvifBytes&) = delete;
    AvifBytes& operator=(const AvifBytes&) = delete;

    avifRWData* get() { return &data_; }
    std::string_view view() const { return {reinterpret_cast<const char*>(data_.data), data_.size}; }

  private:
    avifRWData data_ = AVIF_DATA_EMPTY;
};

} // namespace kestrim::imaging

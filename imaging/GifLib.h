#pragma once
// RAII around giflib's decoder, reading from memory.
#include <cstddef>
#include <string_view>

#include <gif_lib.h>

namespace kestrim::imaging {

class GifDecoder {
  public:
    // Opens the bytes and reads the screen descriptor and global colour table.
    explicit GifDecoder(std::string_view bytes);
    ~GifDecoder();
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    bool isOpen() const { return gif_ != nullptr; }
    GifFileType* get() const { return gif_; }
    GifFileType* operator->() const { return gif_; }
    // True once giflib asked for bytes past the end of the data.
    bool ranOutOfData() const { return source_.ranOut; }
    // Bytes of the data that giflib has not asked for yet.
    std::size_t bytesLeft() const { return source_.size - source_.position; }

    // Passes over extensions to the first image descriptor and reads it into get()->Image.
    // `transparentIndex` is the transparent colour of the last graphic control extension seen
    // on the way, or -1. False when there is no readable image descriptor.
    bool toFirstImage(int& transparentIndex);
    // The current image's colour indices in picture order, Width a row, into room for
    // Width * Height of them. False when its data cannot be read.
    bool readImage(GifPixelType* indices);

  private:
    struct Source {
        const GifByteType* data = nullptr;
        std::size_t size = 0;
        std::size_t position = 0;
        bool ranOut = false;
    };
    static int readFromMemory(GifFileType* gif, GifByteType* into, int count);
    bool skipExtension(int code, GifByteType* block, int& transparentIndex);

    Source source_;
    GifFileType* gif_ = nullptr;
};

} // namespace kestrim::imaging

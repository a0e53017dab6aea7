#pragma once
#include "platform/Files.h"
#include "platform/RegularFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrim::imaging {

// Reads a file front to back in small chunks, for walking GIF blocks without loading the file.
// Bytes past the end of the file (or of a file that cannot be opened) read as 0.
class GifBlockReader {
  public:
    GifBlockReader(const platform::Files& files, std::string_view systemPath);

    // n bytes from the current position, which moves past them.
    std::string read(std::size_t n);
    std::uint8_t readByte() { return byteAt(position_++); }
    // The byte k places ahead without moving: k = 1 is the current byte, k = 2 the next.
    std::uint8_t peek(std::size_t k = 1) { return byteAt(position_ + k - 1); }
    void skip(std::size_t n) { position_ += n; }
    // Passes over data sub-blocks: a size byte and that many bytes, up to and including a size of 0.
    void skipSubBlocks();
    // Back to the start of the file, keeping what was read.
    void rewind() { position_ = 0; }
    // The file as opened, for its stamp.
    const platform::RegularFile& file() const { return file_; }

  private:
    std::uint8_t byteAt(std::uint64_t offset);

    platform::RegularFile file_;
    std::uint64_t position_ = 0; // 0-based offset of the next byte
    std::uint64_t chunkStart_ = 0;
    std::string chunk_;
    bool atEnd_ = false;
};

} // namespace kestrim::imaging

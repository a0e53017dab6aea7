#include "imaging/GifBlockReader.h"

namespace kestrim::imaging {
namespace {

constexpr std::size_t chunkBytes = 4096;

} // namespace

GifBlockReader::GifBlockReader(std::string_view systemPath)
    : file_(systemPath) {}

std::uint8_t GifBlockReader::byteAt(std::uint64_t offset) {
    if (offset >= chunkStart_ && offset - chunkStart_ < chunk_.size())
        return static_cast<std::uint8_t>(chunk_[offset - chunkStart_]);
    if (!file_.isOpen() || (atEnd_ && offset >= chunkStart_))
        return 0;
    // Skipped blocks are jumped over, not read.
    chunk_ = file_.readAt(offset, chunkBytes).value_or(std::string());
    chunkStart_ = offset;
    atEnd_ = chunk_.size() < chunkBytes;
    return chunk_.empty() ? 0 : static_cast<std::uint8_t>(chunk_[0]);
}

std::string GifBlockReader::read(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(byteAt(position_ + i));
    position_ += n;
    return bytes;
}

void GifBlockReader::skipSubBlocks() {
    for (std::uint8_t size = readByte(); size != 0; size = readByte())
        skip(size);
}

} // namespace kestrim::imaging

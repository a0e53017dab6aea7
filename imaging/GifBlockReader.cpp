#include "imaging/GifBlockReader.h"

#include <algorithm>

namespace kestrim::imaging {
namespace {

// The first read takes what a header and colour tables need; a walk through the whole file
// reads ever larger chunks, so a large GIF takes a few reads instead of one per 4 KB.
constexpr std::size_t firstChunkBytes = 4096;
constexpr std::size_t largestChunkBytes = 64 * 1024;

} // namespace

GifBlockReader::GifBlockReader(const platform::Files& files, std::string_view systemPath)
    : file_(files.open(systemPath)) {}

std::uint8_t GifBlockReader::byteAt(std::uint64_t offset) {
    if (offset >= chunkStart_ && offset - chunkStart_ < chunk_.size())
        return static_cast<std::uint8_t>(chunk_[offset - chunkStart_]);
    if (!file_.isOpen() || (atEnd_ && offset >= chunkStart_))
        return 0;
    // Skipped blocks are jumped over, not read.
    const std::size_t wanted = chunk_.empty() ? firstChunkBytes : std::min(2 * chunk_.size(), largestChunkBytes);
    if (!file_.readAtInto(offset, wanted, chunk_))
        chunk_.clear();
    chunkStart_ = offset;
    atEnd_ = chunk_.size() < wanted;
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

/*
 * Collects libjpeg's output in one malloc'd buffer that doubles through realloc, then gives the
 * buffer away without copying it. attach puts the callbacks into the compressor; libjpeg calls
 * start when compression begins, grow when the buffer is full and finish at the end. The fill
 * level lives in the manager's free_in_buffer, so handTo gives the right size only once the
 * compression has finished.
 */
#include "imaging/JpegOutputBuffer.h"

#include "imaging/JpegCodec.h"

#include <cstdlib>
#include <limits>

#include <jerror.h>

namespace kestrim::imaging {
namespace {

// Room left over at the end that is worth giving back.
constexpr std::size_t trimSlack = 64 * 1024;

} // namespace

JpegOutputBuffer::JpegOutputBuffer(std::size_t capacity) {
    target_.data = static_cast<unsigned char*>(std::malloc(capacity));
    target_.capacity = target_.data ? capacity : 0;
}

JpegOutputBuffer::~JpegOutputBuffer() {
    std::free(target_.data);
}

void JpegOutputBuffer::attach(jpeg_compress_struct& compressor) {
    target_.manager.init_destination = &start;
    target_.manager.empty_output_buffer = &grow;
    target_.manager.term_destination = &finish;
    compressor.dest = &target_.manager;
}

void JpegOutputBuffer::start(j_compress_ptr compressor) {
    // The cast holds because the manager is the first member of Target, so both have the same
    // address.
    auto& target = *reinterpret_cast<Target*>(compressor->dest);
    target.manager.next_output_byte = target.data;
    target.manager.free_in_buffer = target.capacity;
}

// Called with the buffer full. A failure leaves the buffer as it was, for the destructor to free.
boolean JpegOutputBuffer::grow(j_compress_ptr compressor) {
    auto& target = *reinterpret_cast<Target*>(compressor->dest);
    // libjpeg wants the whole buffer counted as written here, whatever the manager's two fields
    // say.
    const std::size_t used = target.capacity;
    if (used > std::numeric_limits<std::size_t>::max() / 2)
        ERREXIT1(compressor, JERR_OUT_OF_MEMORY, 0);
    // A capacity of 0 or 1000 becomes 8192, and 8192 becomes 16384.
    const std::size_t capacity = used < 4096 ? 8192 : used * 2;
    auto* data = static_cast<unsigned char*>(std::realloc(target.data, capacity));
    if (!data)
        ERREXIT1(compressor, JERR_OUT_OF_MEMORY, 1);
    target.data = data;
    target.capacity = capacity;
    target.manager.next_output_byte = data + used;
    target.manager.free_in_buffer = capacity - used;
    return TRUE;
}

void JpegOutputBuffer::finish(j_compress_ptr) {}

void JpegOutputBuffer::handTo(JpegBytes& out) {
    const std::size_t size = target_.capacity - target_.manager.free_in_buffer;
    // If trimming fails, the larger block is still valid and is handed over instead.
    if (target_.capacity - size > trimSlack)
        if (auto* trimmed = static_cast<unsigned char*>(std::realloc(target_.data, size)))
            target_.data = trimmed;
    out.adopt(target_.data, size);
    // `out` owns the block now; the null keeps the destructor from freeing it.
    target_.data = nullptr;
    target_.capacity = 0;
}

} // namespace kestrim::imaging

#pragma once

namespace kestrim::imaging {

// Lets freed image-sized blocks (pixels, libjpeg's whole-picture buffers, encoded files) stay
// with the allocator for the next image. By default glibc maps each block of a few megabytes
// afresh and unmaps it when freed, so every image paid for faulting in and zeroing all its pages
// again: that took about as long as the decoding itself. Blocks up to 32 MB now come from the
// heap, and up to 64 MB of free heap is kept. Once per process; does nothing off glibc.
void reuseImageBuffers();

} // namespace kestrim::imaging

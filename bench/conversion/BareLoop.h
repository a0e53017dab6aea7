#pragma once
#include "bench/conversion/BenchRuns.h"

#include <filesystem>
#include <vector>

namespace kestrim::bench {

// What each picture is encoded to by the bare loop.
struct BareEncoding {
    int quality = 80;
    bool progressive = false;
};

// The floor under our conversions: libjpeg and giflib called directly, no HTML and no checks.
// Each picture is read and decoded once (into a buffer that is not filled first) and encoded once
// per entry of `encodings` (accurate DCT, optimised Huffman tables, 4:2:0), on `threads` threads
// that take the pictures in turn; the files are written to `outDir`.
Measured bareLoop(const PhotoSite& site, const std::filesystem::path& outDir,
                  const std::vector<BareEncoding>& encodings, unsigned threads);

} // namespace kestrim::bench

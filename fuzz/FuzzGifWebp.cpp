// libFuzzer driver for the GIF to lossless WebP conversion. Built only by clang. For example:
//   build-fuzz/fuzz/fuzz_gifwebp <new corpus dir> fuzz/corpus-gifwebp
// Add every input it stops on to fuzz/corpus-gifwebp (tests/imaging replays that directory).
#include "fuzz/ModernFuzzBody.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        kestrim::fuzz::runGifWebpFuzzBody(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "gifwebp fault: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

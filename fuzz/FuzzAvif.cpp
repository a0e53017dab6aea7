// libFuzzer driver for the AVIF decoder. Built only by clang. For example:
//   build-fuzz/fuzz/fuzz_avif <new corpus dir> fuzz/corpus-avif
// Add every input it stops on to fuzz/corpus-avif (tests/imaging replays that directory).
#include "fuzz/ModernFuzzBody.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        kestrim::fuzz::runAvifFuzzBody(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "avif fault: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

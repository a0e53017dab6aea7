// libFuzzer driver for the engine's GIF and JPEG decoders. Built only by clang. For example:
//   build-fuzz/fuzz/fuzz_decode -max_len=65536 <new corpus dir> fuzz/corpus-decode
// Add every input it stops on to fuzz/corpus-decode (tests/imaging replays that directory).
#include "fuzz/ImageFuzzBody.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        kestrim::fuzz::runDecodeFuzzBody(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "decode fault: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

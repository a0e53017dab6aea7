// libFuzzer driver for the image tag rewriting of a page. Built only by clang:
//   build-fuzz/fuzz/fuzz_tagrewrite -max_len=2048 <new corpus dir> fuzz/corpus-tagrewrite
// Add every input it stops on to fuzz/corpus-tagrewrite (tests/rewrite replays that directory).
#include "fuzz/TagRewriteFuzzBody.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kestrim::fuzz::TagRewriteFuzz fuzz;
    const std::string failure = fuzz.run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "tag rewrite fault: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer driver: any difference between the positional and the literal scan is a crash.
// Built only by clang. Run from the source root, for example:
//   build/fuzz/fuzz_scan -dict=fuzz/scan.dict -max_len=4096 <new corpus dir> fuzz/corpus
// Add every input it stops on to the corpus of tests/scan/FuzzRegressionTest.cpp.
#include "fuzz/ScanFuzzBody.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        kestrim::fuzz::runScanFuzzBody(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "scan mismatch: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

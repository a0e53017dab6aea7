// libFuzzer driver for the GIF transparency probe, which reads a file. Built only by clang:
//   build-fuzz/fuzz/fuzz_gifprobe -max_len=4096 <new corpus dir> fuzz/corpus-gifprobe
// Add every input it stops on to fuzz/corpus-gifprobe (tests/imaging replays that directory).
#include "fuzz/ImageFuzzBody.h"
#include "platform/HostPath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// One file per fuzzing process, removed at exit.
struct ProbeFile {
    std::string host = (std::filesystem::temp_directory_path() /
                        ("kestrim-fuzz-probe-" + std::to_string(getpid()) + ".gif"))
                           .string();
    ~ProbeFile() {
        std::error_code ec;
        std::filesystem::remove(host, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ProbeFile file;
    const std::string failure = kestrim::fuzz::runGifProbeFuzzBody(
        std::string_view(reinterpret_cast<const char*>(data), size), kestrim::platform::toSystemPath(file.host));
    if (!failure.empty()) {
        std::fprintf(stderr, "probe fault: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

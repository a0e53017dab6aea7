// Replays the WebP, AVIF and GIF-to-WebP fuzz corpora: the seeds and every input the fuzzers
// ever stopped on, so that a fault once found stays fixed in every build.
#include "fuzz/ModernFuzzBody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrim::test {
namespace {

namespace fs = std::filesystem;

struct Corpus {
    const char* directory;
    std::string (*body)(std::string_view);
};

class ModernFuzzRegression : public ::testing::TestWithParam<Corpus> {};

TEST_P(ModernFuzzRegression, EveryInputHoldsTheChecks) {
    int inputs = 0;
    for (const auto& e : fs::directory_iterator(fs::path(KESTRIM_FUZZ_DIR) / GetParam().directory)) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().body(bytes), "") << e.path().filename();
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Corpora, ModernFuzzRegression,
    ::testing::Values(Corpus{"corpus-webp", fuzz::runWebpFuzzBody},
                      Corpus{"corpus-avif", fuzz::runAvifFuzzBody},
                      Corpus{"corpus-gifwebp", fuzz::runGifWebpFuzzBody}),
    [](const auto& testInfo) {
        return std::string(testInfo.param.directory).substr(std::string("corpus-").size());
    });

} // namespace
} // namespace kestrim::test

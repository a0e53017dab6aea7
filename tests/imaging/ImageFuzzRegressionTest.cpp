#include "fuzz/ImageFuzzBody.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrim::test {
namespace {

namespace fs = std::filesystem;

// Every file of a fuzz corpus directory: the seeds and every input the fuzzer ever stopped on.
std::vector<std::pair<std::string, std::string>> corpus(const char* name) {
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const auto& e : fs::directory_iterator(fs::path(KESTRIM_FUZZ_DIR) / name)) {
        std::ifstream in(e.path(), std::ios::binary);
        inputs.emplace_back(e.path().filename().string(),
                            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    return inputs;
}

TEST(ImageFuzzRegression, DecodeCorpusHoldsTheDecoderChecks) {
    const auto inputs = corpus("corpus-decode");
    ASSERT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs)
        EXPECT_EQ(fuzz::runDecodeFuzzBody(bytes), "") << name;
}

TEST(ImageFuzzRegression, GifProbeCorpusHoldsTheProbeChecks) {
    TempDir dir;
    const auto inputs = corpus("corpus-gifprobe");
    ASSERT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs)
        EXPECT_EQ(fuzz::runGifProbeFuzzBody(bytes, dir.path("probe.gif")), "") << name;
}

// Every cut of the seeds: each header field and block boundary meets the end of the data.
TEST(ImageFuzzRegression, EveryPrefixOfTheSmallSeedsDecodesOrIsRefused) {
    for (const auto& [name, bytes] : corpus("corpus-decode")) {
        if (bytes.size() > 800)
            continue;
        for (std::size_t n = 0; n < bytes.size(); ++n)
            ASSERT_EQ(fuzz::runDecodeFuzzBody(bytes.substr(0, n)), "") << name << " cut at " << n;
    }
}

} // namespace
} // namespace kestrim::test

#include "fuzz/TagRewriteFuzzBody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrim::test {
namespace {

namespace fs = std::filesystem;

// The seeds of the tag-rewrite fuzzer and every input it ever stopped on.
TEST(TagRewriteFuzzRegression, CorpusKeepsTheSiteWhole) {
    fuzz::TagRewriteFuzz fuzz;
    int replayed = 0;
    for (const auto& e : fs::directory_iterator(fs::path(KESTRIM_FUZZ_DIR) / "corpus-tagrewrite")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(fuzz.run(bytes), "") << e.path().filename();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
} // namespace kestrim::test

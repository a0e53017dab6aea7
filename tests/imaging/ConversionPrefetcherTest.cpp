#include "platform/DiskFiles.h"
#include "ImagingTestSupport.h"
#include "imaging/ConversionPrefetcher.h"
#include "imaging/ImageDecode.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kestrim::test {
namespace {

platform::DiskFiles disk;

using imaging::ConversionPrefetcher;
using imaging::ImagingEngine;
using imaging::PrefetchRequest;

const int factor80 = imaging::engineQualityFactor(80);
const int factor40 = imaging::engineQualityFactor(40);

// What one engine made of one file: the load's status, the pixels and the saved bytes.
struct Outcome {
    int loadStatus = 0;
    std::vector<std::uint8_t> pixels;
    int saveStatus = 0;
    std::string saved;
    bool operator==(const Outcome&) const = default;
};

Outcome loadAndSave(ImagingEngine& engine, const TempDir& dir, const std::string& path, int factor,
                    const std::string& target) {
    Outcome outcome;
    outcome.loadStatus = engine.LoadFile(path);
    if (auto image = engine.ImageHandle())
        outcome.pixels.assign(image->rgb.begin(), image->rgb.end());
    outcome.saveStatus = engine.SaveFile(dir.path(target), imaging::formatJpeg, 24, factor, false);
    if (dir.exists(target))
        outcome.saved = dir.read(target);
    return outcome;
}

class Prefetcher : public ::testing::Test {
protected:
    Prefetcher() {
        photo = writeJpeg(dir.path("photo.jpg"), {.width = 320, .height = 200, .quality = 95});
        gif = writeGif(dir.path("flat.gif"), {.width = 90, .height = 60});
        broken = dir.write("broken.jpg", makeJpeg({.width = 64, .height = 48}).substr(0, 300));
        text = dir.write("notes.jpg", "not a picture at all");
        missing = dir.path("missing.jpg");
    }

    // The same loads and saves once by a plain engine and once by one fed by a prefetcher that
    // was told `requests`; each step's outcome must agree.
    void expectSameAsPlain(const std::vector<std::pair<std::string, int>>& steps,
                           std::vector<PrefetchRequest> requests, unsigned workers,
                           std::uint64_t budget = imaging::runLookaheadBytes) {
        ImagingEngine plain(disk);
        std::vector<Outcome> expected;
        for (std::size_t i = 0; i < steps.size(); ++i)
            expected.push_back(loadAndSave(plain, dir, steps[i].first, steps[i].second, "plain" + std::to_string(i)));
        ConversionPrefetcher prefetcher(disk, std::move(requests), workers, budget);
        ImagingEngine fed(disk);
        fed.UsePrefetcher(&prefetcher);
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(loadAndSave(fed, dir, steps[i].first, steps[i].second, "fed" + std::to_string(i)), expected[i])
                << "step " << i << " " << steps[i].first;
    }

    TempDir dir;
    std::string photo, gif, broken, text, missing;
};

TEST_F(Prefetcher, GivesWhatTheEngineWouldCompute) {
    // Announced as asked, announced wrongly (other factor, decode only, never asked for), or not
    // at all: every step must still come out as a plain engine's.
    const std::vector<std::pair<std::string, int>> steps = {
        {photo, factor80}, {broken, factor80}, {gif, factor40}, {photo, factor80},
        {text, factor80},  {missing, factor80}, {gif, factor80}, {photo, factor40}};
    const std::vector<PrefetchRequest> exact = {{photo, factor80}, {broken, factor80}, {gif, factor40},
                                                {photo, factor80}, {text, factor80},   {missing, factor80},
                                                {gif, factor80},   {photo, factor40}};
    const std::vector<PrefetchRequest> wrong = {{gif, factor80},   {photo, std::nullopt}, {missing, factor80},
                                                {broken, factor40}, {photo, factor80},    {gif, std::nullopt},
                                                {text, factor80},   {photo, factor80}};
    for (unsigned workers : {0u, 1u, 3u}) {
        SCOPED_TRACE(workers);
        expectSameAsPlain(steps, exact, workers);
        expectSameAsPlain(steps, wrong, workers);
        expectSameAsPlain(steps, {}, workers);
    }
}

TEST_F(Prefetcher, LoadIsMatchedOnTheBytesReadAtLoadTime) {
    ConversionPrefetcher prefetcher(disk, {{photo, factor80}, {gif, factor80}}, 2, 2);
    const std::string photoBytes = dir.read("photo.jpg");
    EXPECT_EQ(prefetcher.takeLoad(photo, imaging::fileStampOf(photoBytes)), 0);
    EXPECT_TRUE(prefetcher.encodedForLastLoad(factor80));
    EXPECT_FALSE(prefetcher.encodedForLastLoad(factor40));

    EXPECT_FALSE(prefetcher.takeLoad(gif, imaging::fileStampOf(makeJpeg({.width = 50, .height = 40}))));
    EXPECT_FALSE(prefetcher.encodedForLastLoad(factor80)); // the last load was not matched
    EXPECT_FALSE(prefetcher.takeLoad(photo, imaging::fileStampOf(photoBytes)));   // nothing for it lies ahead
}

TEST_F(Prefetcher, LaterRequestsOfAPathGiveWhatTheEngineWouldCompute) {
    // Two passes over the same files, the second at another factor, some files saved only once:
    // the first pass's decodes make the second pass's files, within the budget or past it.
    const std::vector<std::pair<std::string, int>> steps = {
        {photo, factor40}, {gif, factor40}, {broken, factor40}, {text, factor40}, {photo, factor40},
        {photo, factor80}, {gif, factor80}, {broken, factor80}, {text, factor80}, {photo, factor80}};
    std::vector<PrefetchRequest> requests;
    for (std::size_t i = 0; i < steps.size(); ++i)
        requests.push_back({steps[i].first, i % 5 == 4 ? std::nullopt : std::optional(steps[i].second)});
    for (unsigned workers : {0u, 1u, 3u})
        for (std::uint64_t budget : {imaging::runLookaheadBytes, std::uint64_t{1}}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, budget " << budget);
            expectSameAsPlain(steps, requests, workers, budget);
        }
}

TEST_F(Prefetcher, FileChangedBetweenItsRequestsIsDecodedAfresh) {
    for (unsigned workers : {0u, 2u}) {
        const std::string original = dir.read("photo.jpg");
        ConversionPrefetcher prefetcher(disk, {{photo, factor40}, {photo, factor80}}, workers, imaging::runLookaheadBytes);
        ImagingEngine fed(disk), plain(disk);
        fed.UsePrefetcher(&prefetcher);
        ASSERT_EQ(loadAndSave(fed, dir, photo, factor40, "fed40.jpg"), loadAndSave(plain, dir, photo, factor40, "plain40.jpg"));
        writeJpeg(photo, {.width = 160, .height = 90, .quality = 70});
        EXPECT_EQ(loadAndSave(fed, dir, photo, factor80, "fed80.jpg"), loadAndSave(plain, dir, photo, factor80, "plain80.jpg"))
            << workers << " workers";
        dir.write("photo.jpg", original);
    }
}

// A file that keeps its length but not its bytes is told apart as well: each byte in turn of a
// few spread over the file, the picture data included.
TEST_F(Prefetcher, FileChangedToTheSameLengthIsDecodedAfresh) {
    const std::string original = dir.read("photo.jpg");
    for (const std::size_t at : {original.size() / 3, original.size() / 2, original.size() - 3}) {
        ConversionPrefetcher prefetcher(disk, {{photo, factor40}, {photo, factor80}}, 2, imaging::runLookaheadBytes);
        ImagingEngine fed(disk), plain(disk);
        fed.UsePrefetcher(&prefetcher);
        ASSERT_EQ(loadAndSave(fed, dir, photo, factor40, "fed40.jpg"), loadAndSave(plain, dir, photo, factor40, "plain40.jpg"));
        std::string changed = original;
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        dir.write("photo.jpg", changed);
        EXPECT_EQ(loadAndSave(fed, dir, photo, factor80, "fed80.jpg"), loadAndSave(plain, dir, photo, factor80, "plain80.jpg"))
            << "byte " << at;
        dir.write("photo.jpg", original);
    }
}

// A file longer than the engine reads whole ahead of need: a picture with padding after its end.
std::string writeLargeJpeg(const TempDir& dir, const std::string& name, const JpegOptions& options) {
    return dir.write(name, makeJpeg(options) + std::string(imaging::largeFileBytes, '\0'));
}

TEST_F(Prefetcher, LargeFileGivesWhatTheEngineWouldCompute) {
    const std::string large = writeLargeJpeg(dir, "large.jpg", {.width = 300, .height = 200, .quality = 92});
    const std::vector<std::pair<std::string, int>> steps = {{large, factor40}, {photo, factor40}, {large, factor80},
                                                            {photo, factor80}};
    std::vector<PrefetchRequest> requests;
    for (const auto& [path, factor] : steps)
        requests.push_back({path, factor});
    for (unsigned workers : {0u, 2u})
        for (std::uint64_t budget : {imaging::runLookaheadBytes, std::uint64_t{1}}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, budget " << budget);
            expectSameAsPlain(steps, requests, workers, budget);
        }
}

// A large file is held by its name once loaded. Changed afterwards, it is not taken for the
// picture loaded: that picture's pixels are gone, and only the encoding made from it is written.
TEST_F(Prefetcher, LargeFileChangedAfterItsLoadIsNotTakenForIt) {
    const std::string large = writeLargeJpeg(dir, "large.jpg", {.width = 300, .height = 200, .quality = 92});
    ImagingEngine plain(disk);
    ASSERT_EQ(plain.LoadFile(large), 0);
    ASSERT_EQ(plain.SaveFile(dir.path("plain.jpg"), imaging::formatJpeg, 24, factor80, false), 0);
    for (unsigned workers : {0u, 2u}) {
        SCOPED_TRACE(workers);
        writeLargeJpeg(dir, "large.jpg", {.width = 300, .height = 200, .quality = 92});
        ConversionPrefetcher prefetcher(disk, {{large, factor80}}, workers, imaging::runLookaheadBytes);
        ImagingEngine fed(disk);
        fed.UsePrefetcher(&prefetcher);
        ASSERT_EQ(fed.LoadFile(large), 0);
        writeLargeJpeg(dir, "large.jpg", {.width = 120, .height = 80, .quality = 60});
        ASSERT_EQ(fed.SaveFile(dir.path("fed.jpg"), imaging::formatJpeg, 24, factor80, false), 0);
        EXPECT_EQ(dir.read("fed.jpg"), dir.read("plain.jpg"));
        EXPECT_EQ(fed.SaveFile(dir.path("progressive.jpg"), imaging::formatJpeg, 24, factor80, false,
                               {.progressive = true}),
                  imaging::errorNoImage);
        EXPECT_FALSE(fed.ImageHandle());
    }
}

TEST_F(Prefetcher, HeldImageIsDecodedWhenAskedFor) {
    ConversionPrefetcher prefetcher(disk, {{photo, factor80}}, 1, imaging::runLookaheadBytes);
    ImagingEngine fed(disk), plain(disk);
    fed.UsePrefetcher(&prefetcher);
    ASSERT_EQ(fed.LoadFile(photo), 0);
    ASSERT_EQ(plain.LoadFile(photo), 0);
    ASSERT_TRUE(fed.ImageHandle());
    EXPECT_EQ(fed.ImageHandle()->rgb, plain.ImageHandle()->rgb);
    EXPECT_EQ(fed.ImageHandle(), fed.ImageHandle()) << "decoded once, then held";
}

TEST_F(Prefetcher, ImageSetFromElsewhereIsEncodedByTheEngine) {
    ConversionPrefetcher prefetcher(disk, {{photo, factor80}}, 1, 1);
    ImagingEngine fed(disk);
    fed.UsePrefetcher(&prefetcher);
    ASSERT_EQ(fed.LoadFile(photo), 0);
    ImagingEngine other(disk);
    ASSERT_EQ(other.LoadFile(gif), 0);
    fed.SetImageHandle(other.ImageHandle());
    ASSERT_EQ(fed.SaveFile(dir.path("fed.jpg"), imaging::formatJpeg, 24, factor80, false), 0);
    ASSERT_EQ(other.SaveFile(dir.path("plain.jpg"), imaging::formatJpeg, 24, factor80, false), 0);
    EXPECT_EQ(dir.read("fed.jpg"), dir.read("plain.jpg"));
}

TEST_F(Prefetcher, StopsWithWorkStillQueued) {
    std::vector<PrefetchRequest> many(40, PrefetchRequest{photo, factor80});
    ConversionPrefetcher prefetcher(disk, std::move(many), 2, 4);
    ImagingEngine fed(disk);
    fed.UsePrefetcher(&prefetcher);
    EXPECT_EQ(fed.LoadFile(photo), 0);
    // Leaving the scope must join the workers without running the other 39.
}

TEST_F(Prefetcher, LookAheadIsBoundedInBytes) {
    // A large picture among small ones: a budget of one large picture keeps at most it and the
    // picture in hand, however many small ones a count would have let ahead.
    const std::string large = writeJpeg(dir.path("large.jpg"), {.width = 800, .height = 600, .progressive = true});
    const std::uint64_t largeCost = dir.read("large.jpg").size() + imaging::decodeMemoryOf(dir.read("large.jpg"));
    const std::uint64_t photoCost = dir.read("photo.jpg").size() + imaging::decodeMemoryOf(dir.read("photo.jpg"));
    std::vector<PrefetchRequest> requests;
    for (int i = 0; i < 6; ++i) {
        requests.push_back({large, factor80});
        requests.push_back({photo, factor80});
    }
    ConversionPrefetcher prefetcher(disk, requests, 3, largeCost);
    ImagingEngine fed(disk);
    fed.UsePrefetcher(&prefetcher);
    for (const auto& request : requests)
        ASSERT_EQ(fed.LoadFile(request.path), 0);
    // Held: the budget's worth ahead, the picture in hand and its encoding, and the one picture
    // let through when it is awaited.
    EXPECT_LE(prefetcher.peakHeldBytes(), 2 * largeCost + 2 * photoCost);
    EXPECT_GT(prefetcher.peakHeldBytes(), 0u);
}

} // namespace
} // namespace kestrim::test

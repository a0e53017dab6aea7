// bench_nextgen: the encode time per megapixel, on one thread, of the candidates a page may offer
// beside its pictures: the lossless WebP of a GIF (line art, and a photo dithered to a palette),
// and the lossy WebP and AVIF that the SSIM search finds for a photo, with the search aiming at the
// SSIM of the photo's quality-80 JPEG. cpu_s_per_MP is the process's CPU time, so an encoder that
// used a second thread would show it. Not a test: run it by hand from an optimised build.
#include "bench/conversion/Pictures.h"
#include "imaging/AvifCodec.h"
#include "imaging/JpegCodec.h"
#include "imaging/ModernFormats.h"
#include "imaging/WebpCodec.h"
#include "tests/support/ImageFixtures.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kestrim::bench {
namespace {

constexpr int photoWidth = 1152, photoHeight = 864; // a megapixel

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

imaging::DecodedImage photo() {
    imaging::DecodedImage image;
    image.width = photoWidth;
    image.height = photoHeight;
    const auto rgb = texturedPhoto(photoWidth, photoHeight, 5);
    image.rgb.assign(rgb.begin(), rgb.end());
    return image;
}

std::string ditheredGif() {
    const auto path =
        std::filesystem::temp_directory_path() / ("kestrim-nextgen-" + std::to_string(getpid()) + ".gif");
    writeDitheredGif(path.string(), photoWidth, photoHeight, texturedPhoto(photoWidth, photoHeight, 5));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// Times `work` once an iteration and reports CPU seconds per megapixel.
template <class Work> void timePerMegapixel(benchmark::State& state, double megapixels, Work&& work) {
    const double start = processCpuSeconds();
    for (auto _ : state)
        work();
    state.counters["cpu_s_per_MP"] =
        (processCpuSeconds() - start) / static_cast<double>(state.iterations()) / megapixels;
}

void losslessWebp(benchmark::State& state, const std::string& gif, double megapixels) {
    std::string webp;
    timePerMegapixel(state, megapixels, [&] {
        if (imaging::losslessWebpOfGif(gif, webp) != 0)
            state.SkipWithError("the GIF was refused");
    });
    state.counters["webp_vs_gif"] = static_cast<double>(webp.size()) / static_cast<double>(gif.size());
}

void BM_LosslessWebpOfLineArt(benchmark::State& state) {
    losslessWebp(state, test::makeGif(test::lineArtGif(1024, 1024)), 1024 * 1024 / 1e6);
}
BENCHMARK(BM_LosslessWebpOfLineArt)->Unit(benchmark::kMillisecond);

void BM_LosslessWebpOfDitheredPhoto(benchmark::State& state) {
    losslessWebp(state, ditheredGif(), photoWidth * photoHeight / 1e6);
}
BENCHMARK(BM_LosslessWebpOfDitheredPhoto)->Unit(benchmark::kMillisecond);

void BM_LossyCandidate(benchmark::State& state, imaging::LossyFormat format) {
    const imaging::DecodedImage original = photo();
    imaging::JpegBytes jpeg;
    imaging::DecodedImage jpegDecoded;
    if (imaging::encodeJpeg(original, 80, jpeg) != 0 || imaging::decodeJpeg(jpeg.view(), jpegDecoded) != 0) {
        state.SkipWithError("no JPEG to compare with");
        return;
    }
    const imaging::CandidateGoal goal{.minSsim = imaging::lumaSsim(original, jpegDecoded)};
    std::optional<imaging::LossyCandidate> candidate;
    timePerMegapixel(state, photoWidth * photoHeight / 1e6,
                     [&] { candidate = imaging::findLossyCandidate(original, format, goal); });
    if (!candidate) {
        state.SkipWithError("no candidate keeps the JPEG's SSIM");
        return;
    }
    state.counters["quality"] = candidate->quality;
    state.counters["size_vs_jpeg80"] =
        static_cast<double>(candidate->bytes.size()) / static_cast<double>(jpeg.view().size());
}
BENCHMARK_CAPTURE(BM_LossyCandidate, webp, imaging::LossyFormat::Webp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LossyCandidate, avif, imaging::LossyFormat::Avif)->Unit(benchmark::kMillisecond);

// One encode at the highest quality, the slowest the search can try: the AVIF speed is chosen so
// that this stays under a second.
void BM_SingleEncodeAtFullQuality(benchmark::State& state,
                                  int (*encode)(const imaging::DecodedImage&, int, std::string&)) {
    const imaging::DecodedImage original = photo();
    std::string out;
    timePerMegapixel(state, photoWidth * photoHeight / 1e6, [&] { encode(original, 100, out); });
}
BENCHMARK_CAPTURE(BM_SingleEncodeAtFullQuality, webp, imaging::encodeLossyWebp)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SingleEncodeAtFullQuality, avif, imaging::encodeAvif)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrim::bench

BENCHMARK_MAIN();

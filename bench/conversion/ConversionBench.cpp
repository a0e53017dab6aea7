// bench_conversion [images] [repeats]: builds a site of photos and GIFs and prints how long its
// conversions take, side by side:
//  (a) the whole automatic run (LOW SRC + Replace, 80%, SmallVersion) against our engine's decode
//      and encode of the same images at 40 and 80 in one plain loop;
//  (b) the replacement pass alone against djpeg | cjpeg, one process pipeline per file.
// Each figure is the best of `repeats` runs, each on a fresh copy of the site.
#include "bench/conversion/BenchRuns.h"
#include "imaging/ConversionPrefetcher.h"
#include "platform/ProcessPolicy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace kestrim::bench;

namespace {

// A directory under the system's temporary directory, removed with its contents at the end.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "kestrim-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no scratch directory");
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The best of `repeats` runs of `step`, each given a fresh copy of the site to work on.
Measured best(const Scratch& scratch, const PhotoSite& site, int repeats,
              const std::function<Measured(const fs::path&)>& step) {
    Measured result;
    for (int r = 0; r < repeats; ++r) {
        const fs::path copy = scratch.path / "run";
        fs::remove_all(copy);
        fs::copy(site.root, copy, fs::copy_options::recursive);
        const Measured m = step(copy);
        if (r == 0 || m.seconds < result.seconds)
            result = m;
    }
    return result;
}

void printRow(const char* label, const Measured& m, double megapixels, const Measured* reference) {
    std::printf("%-44s %8.3f %8.3f %9.1f %12llu %6zu", label, m.seconds, m.cpuSeconds, megapixels / m.seconds,
                static_cast<unsigned long long>(m.outputBytes), m.outputFiles);
    if (reference)
        std::printf("  %5.2fx", m.seconds / reference->seconds);
    std::printf("\n");
}

void printHeader(const char* title) {
    std::printf("\n%s\n%-44s %8s %8s %9s %12s %6s  %s\n", title, "", "seconds", "cpu s", "MP/s", "bytes out", "files",
                "vs reference");
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(8, std::atoi(argv[1])) : 96;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    kestrim::platform::keepImageBuffers();
    const unsigned workers = kestrim::platform::hardwareWorkers();
    Scratch scratch;
    const PhotoSite site = writePhotoSite((scratch.path / "site").string(), count, 16, 7);
    const double megapixels = static_cast<double>(site.megapixelsTimesMillion()) / 1e6;
    std::printf("%d images (%zu GIF), %.1f megapixels, %u worker threads, %u hardware threads, best of %d\n", count,
                static_cast<std::size_t>(std::count_if(site.images.begin(), site.images.end(),
                                                       [](const SiteImage& i) { return i.gif; })),
                megapixels, workers, std::thread::hardware_concurrency(), repeats);

    static const int bothQualities[2] = {40, 80};
    const Measured loop = best(scratch, site, repeats, [&](const fs::path&) {
        fs::remove_all(scratch.path / "loop");
        return engineLoop(site, scratch.path / "loop", bothQualities);
    });
    const Measured whole = best(scratch, site, repeats, [&](const fs::path& c) { return automaticRun(c, true, workers); });
    const Measured wholeInTurn = best(scratch, site, repeats, [&](const fs::path& c) { return automaticRun(c, true, 0); });
    printHeader("(a) whole automatic run, LOW SRC + Replace at 80% (two conversions per image)");
    printRow("engine decode+encode at 40 and 80, one loop", loop, 2 * megapixels, nullptr);
    printRow("automatic run, prefetching workers", whole, 2 * megapixels, &loop);
    printRow("automatic run, in turn (no workers)", wholeInTurn, 2 * megapixels, &loop);

    const Measured tools = best(scratch, site, repeats, [&](const fs::path&) {
        fs::remove_all(scratch.path / "tools");
        return toolRun(site, scratch.path / "tools");
    });
    const Measured replace = best(scratch, site, repeats, [&](const fs::path& c) { return automaticRun(c, false, workers); });
    const Measured replaceInTurn = best(scratch, site, repeats, [&](const fs::path& c) { return automaticRun(c, false, 0); });
    printHeader("(b) replacement pass alone at 80%, every image");
    printRow("djpeg | cjpeg -optimize, a process per file", tools, megapixels, nullptr);
    printRow("replacement pass, prefetching workers", replace, megapixels, &tools);
    printRow("replacement pass, in turn (no workers)", replaceInTurn, megapixels, &tools);
    // A GIF's replacement is dropped when it comes out heavier than the GIF, so sizes are compared
    // on the JPEG originals, which are always replaced.
    std::printf("\nbytes made from the JPEG originals: ours %llu, djpeg | cjpeg %llu (%.4fx)\n",
                static_cast<unsigned long long>(replace.fromJpegBytes),
                static_cast<unsigned long long>(tools.fromJpegBytes),
                static_cast<double>(replace.fromJpegBytes) / static_cast<double>(tools.fromJpegBytes));
    return 0;
}

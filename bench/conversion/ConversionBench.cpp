// bench_conversion [images] [repeats]: builds a site of photos and GIFs and prints how long its
// conversions take, side by side with the floor under them, libjpeg and giflib called directly:
//  (a) the default automatic run (LOW SRC + Replace, 80%, SmallVersion) against a bare loop that
//      decodes each picture once and encodes it at 40 and at 80, on as many threads as the run;
//  (b) the replacement pass alone against the bare loop encoding at 80 only, and against
//      djpeg | cjpeg -optimize, one process pipeline per file;
//  (c) the bytes of the replacement files made from JPEG originals against djpeg | cjpeg -optimize
//      and against progressive files from the same library at the same quality.
// The steps run in turn, `repeats` rounds of each alternating with the others so that a change in
// the machine's load falls on all of them alike; each figure is the median of its rounds, each
// round on a fresh copy of the site.
#include "bench/conversion/BareLoop.h"
#include "bench/conversion/BenchRuns.h"
#include "imaging/ConversionPrefetcher.h"
#include "platform/ProcessPolicy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

struct Step {
    const char* label;
    std::function<Measured(const fs::path&)> run;
    double units; // megapixels the step converts
    int reference; // index of the step its ratio is taken against, or -1
    std::vector<Measured> rounds;
};

Measured median(std::vector<Measured> rounds) {
    std::sort(rounds.begin(), rounds.end(), [](const Measured& a, const Measured& b) { return a.seconds < b.seconds; });
    return rounds[rounds.size() / 2];
}

// Each round runs every step once, on a fresh copy of the site.
void runRounds(const Scratch& scratch, const PhotoSite& site, int repeats, std::vector<Step>& steps) {
    for (int r = 0; r < repeats; ++r)
        for (Step& step : steps) {
            const fs::path copy = scratch.path / "run";
            fs::remove_all(copy);
            fs::remove_all(scratch.path / "out");
            fs::copy(site.root, copy, fs::copy_options::recursive);
            step.rounds.push_back(step.run(copy));
        }
}

void printSteps(const char* title, const std::vector<Step>& steps) {
    std::printf("\n%s\n%-48s %8s %8s %9s %12s %6s  %s\n", title, "", "seconds", "cpu s", "MP/s", "bytes out", "files",
                "vs reference");
    for (const Step& step : steps) {
        const Measured m = median(step.rounds);
        std::printf("%-48s %8.3f %8.3f %9.1f %12llu %6zu", step.label, m.seconds, m.cpuSeconds, step.units / m.seconds,
                    static_cast<unsigned long long>(m.outputBytes), m.outputFiles);
        if (step.reference >= 0)
            std::printf("  %5.3fx", m.seconds / median(steps[static_cast<std::size_t>(step.reference)].rounds).seconds);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(8, std::atoi(argv[1])) : 96;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    kestrim::platform::keepImageBuffers();
    const unsigned workers = kestrim::platform::hardwareWorkers();
    Scratch scratch;
    const PhotoSite site = writePhotoSite((scratch.path / "site").string(), count, 16, 7);
    const double megapixels = static_cast<double>(site.megapixelsTimesMillion()) / 1e6;
    std::printf("%d images (%zu GIF), %.1f megapixels, %u worker threads, %u hardware threads, median of %d alternating rounds\n", count,
                static_cast<std::size_t>(std::count_if(site.images.begin(), site.images.end(),
                                                       [](const SiteImage& i) { return i.gif; })),
                megapixels, workers, std::thread::hardware_concurrency(), repeats);

    const fs::path out = scratch.path / "out";
    std::vector<Step> whole = {
        {"bare loop: decode once, encode at 40 and 80", [&](const fs::path&) { return bareLoop(site, out, {{40}, {80}}, workers); },
         2 * megapixels, -1, {}},
        {"automatic run, prefetching workers", [&](const fs::path& c) { return automaticRun(c, true, workers); },
         2 * megapixels, 0, {}},
    };
    runRounds(scratch, site, repeats, whole);
    printSteps("(a) default automatic run, LOW SRC + Replace at 80% (two new files per picture)", whole);

    std::vector<Step> replace = {
        {"bare loop: decode once, encode at 80", [&](const fs::path&) { return bareLoop(site, out, {{80}}, workers); },
         megapixels, -1, {}},
        {"replacement pass, prefetching workers", [&](const fs::path& c) { return automaticRun(c, false, workers); },
         megapixels, 0, {}},
        {"djpeg | cjpeg -optimize, a process per file", [&](const fs::path&) { return toolRun(site, out); },
         megapixels, 0, {}},
        {"bare loop, progressive at 80", [&](const fs::path&) { return bareLoop(site, out, {{80, true}}, workers); },
         megapixels, 0, {}},
    };
    runRounds(scratch, site, repeats, replace);
    printSteps("(b) replacement pass alone at 80%, every picture", replace);

    // A GIF's replacement is dropped when it comes out heavier than the GIF, so sizes are compared
    // on the JPEG originals, which are always replaced.
    const auto fromJpeg = [&](std::size_t i) { return static_cast<double>(median(replace[i].rounds).fromJpegBytes); };
    std::printf("\n(c) bytes made from the JPEG originals at 80: ours %.0f, djpeg | cjpeg -optimize %.0f (%.4fx), "
                "progressive %.0f (%.4fx)\n",
                fromJpeg(1), fromJpeg(2), fromJpeg(1) / fromJpeg(2), fromJpeg(3), fromJpeg(1) / fromJpeg(3));
    return 0;
}

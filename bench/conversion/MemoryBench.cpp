// bench_memory [workers]: the peak memory of the default automatic run (LOW SRC + Replace at 80%,
// SmallVersion) on a site of one large photo, against the photo's raw RGB. Each run has a child
// process of its own, so that the peak it reports is the run's alone.
// Pictures whose pixels take more than the strip threshold are converted strip by strip, decoded
// again for each new file; smaller ones are decoded once for both. The rows: a 10000x8000 photo
// at quality 90 (about the weight of a camera's file), the same photo with heavy grain at 85
// (about 5 bits a pixel, an unusually heavy file), and a 4000x3000 photo under the threshold.
#include "bench/conversion/BenchRuns.h"
#include "bench/SiteGenerator.h"
#include "bench/conversion/Pictures.h"
#include "imaging/DecodeLimits.h"
#include "platform/ProcessPolicy.h"
#include "tests/support/ImageFixtures.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace kestrim::bench;

namespace {

struct Photo {
    const char* label;
    int width, height, quality;
    int grain; // added to each channel, up to this much either way
};

// Uniform grain over the picture, the same for the same picture.
void addGrain(std::vector<std::uint8_t>& rgb, int amount) {
    std::uint32_t state = 12345;
    for (auto& value : rgb) {
        state = state * 1103515245u + 12345u;
        const int noise = static_cast<int>((state >> 16) % static_cast<unsigned>(2 * amount + 1)) - amount;
        value = static_cast<std::uint8_t>(std::clamp(value + noise, 0, 255));
    }
}

// A site of one page showing the photo; returns the photo's file size.
std::uintmax_t writeOnePhotoSite(const fs::path& root, const Photo& photo) {
    fs::create_directories(root);
    kestrim::test::JpegOptions options{.width = photo.width, .height = photo.height, .quality = photo.quality};
    options.rgb = photoPicture(photo.width, photo.height, 11);
    if (photo.grain > 0)
        addGrain(options.rgb, photo.grain);
    kestrim::test::writeJpeg((root / "photo.jpg").string(), options);
    std::ofstream(root / "index.htm") << "<HTML><BODY><IMG SRC=\"photo.jpg\"></BODY></HTML>\n";
    return fs::file_size(root / "photo.jpg");
}

// The automatic run on the site in a fresh process of this program (so that nothing of this one's
// memory counts in it); its peak resident memory in KiB.
long peakOfRunKiB(const fs::path& site, unsigned workers) {
    const std::string siteArgument = site.string(), workersArgument = std::to_string(workers);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        char programArgument[] = "bench_memory", runArgument[] = "--run";
        char* arguments[] = {programArgument, runArgument, const_cast<char*>(siteArgument.c_str()),
                             const_cast<char*>(workersArgument.c_str()), nullptr};
        execv("/proc/self/exe", arguments);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the automatic run failed");
    return usage.ru_maxrss;
}

// The child's part: the run alone.
int runOnly(const fs::path& site, unsigned workers) {
    try {
        automaticRun(site, true, workers);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    kestrim::platform::keepImageBuffers();
    if (argc == 4 && std::string(argv[1]) == "--run")
        return runOnly(argv[2], static_cast<unsigned>(std::atoi(argv[3])));
    const unsigned workers = argc > 1 ? static_cast<unsigned>(std::max(1, std::atoi(argv[1])))
                                      : kestrim::platform::hardwareWorkers();
    const ScratchDirectory scratchDirectory;
    const fs::path scratch = scratchDirectory.path();
    std::printf("peak resident memory of the default automatic run, %u worker threads; pictures over %llu MiB "
                "of pixels are converted strip by strip\n%-44s %10s %12s %12s %8s\n",
                workers, static_cast<unsigned long long>(kestrim::imaging::stripConversionBytes >> 20), "",
                "file KiB", "RGB KiB", "peak KiB", "vs RGB");
    const Photo photos[] = {{"10000x8000 photo, quality 90", 10000, 8000, 90, 0},
                            {"10000x8000 photo, heavy grain, quality 85", 10000, 8000, 85, 40},
                            {"4000x3000 photo, quality 90", 4000, 3000, 90, 0}};
    int status = 0;
    for (const Photo& photo : photos) {
        try {
            const fs::path site = scratch / "site";
            fs::remove_all(site);
            const std::uintmax_t fileBytes = writeOnePhotoSite(site, photo);
            const long peak = peakOfRunKiB(site, workers);
            const double rgbKiB = static_cast<double>(photo.width) * photo.height * 3 / 1024;
            std::printf("%-44s %10ju %12.0f %12ld %7.2fx\n", photo.label, fileBytes / 1024, rgbKiB, peak,
                        static_cast<double>(peak) / rgbKiB);
        } catch (const std::exception& e) {
            std::printf("%-44s %s\n", photo.label, e.what());
            status = 1;
        }
    }
    return status;
}

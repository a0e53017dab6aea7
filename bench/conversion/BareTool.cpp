// bench_bare: the bare loop as a process of its own, so that a whole `kestrim-batch slim` can be
// timed against the floor under it, process against process (start-up, reading, writing and all).
//   bench_bare write DIR [IMAGES]              writes bench_conversion's photo site (96 images) below DIR
//   bench_bare run DIR OUT [THREADS] [--replace-only]
//                                              decodes each picture of the site at DIR once and encodes
//                                              it at 40 and 80 (only 80 with --replace-only) into OUT,
//                                              on THREADS threads (2 unless given)
#include "bench/conversion/BareLoop.h"
#include "bench/conversion/PhotoSite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace kestrim::bench;

namespace {

// The pictures below DIR/images in the order the site was written ("img<n>.jpg" or ".gif").
PhotoSite siteAt(const fs::path& dir) {
    PhotoSite site{dir.string(), (dir / "index.htm").string(), {}};
    for (const auto& entry : fs::directory_iterator(dir / "images")) {
        const std::string name = entry.path().filename().string();
        site.images.push_back({"images/" + name, 0, 0, entry.path().extension() == ".gif"});
    }
    const auto number = [](const SiteImage& image) {
        return std::atoi(image.relative.c_str() + std::string("images/img").size());
    };
    std::sort(site.images.begin(), site.images.end(),
              [&](const SiteImage& a, const SiteImage& b) { return number(a) < number(b); });
    return site;
}

int usage() {
    std::fprintf(stderr, "usage: bench_bare write DIR [IMAGES] | run DIR OUT [THREADS] [--replace-only]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "write") {
        const int count = argc > 3 ? std::max(8, std::atoi(argv[3])) : 96;
        const PhotoSite site = writePhotoSite(argv[2], count, 16, 7);
        std::printf("%zu images, %.1f megapixels\n", site.images.size(),
                    static_cast<double>(site.megapixelsTimesMillion()) / 1e6);
        return 0;
    }
    if (argc >= 4 && std::string(argv[1]) == "run") {
        const bool replaceOnly = std::string(argv[argc - 1]) == "--replace-only";
        const int threadArgs = argc - (replaceOnly ? 1 : 0);
        const unsigned threads = threadArgs > 4 ? static_cast<unsigned>(std::max(1, std::atoi(argv[4]))) : 2;
        const std::vector<BareEncoding> encodings =
            replaceOnly ? std::vector<BareEncoding>{{80}} : std::vector<BareEncoding>{{40}, {80}};
        const Measured m = bareLoop(siteAt(argv[2]), argv[3], encodings, threads);
        std::printf("%zu files, %llu bytes, %.3f s\n", m.outputFiles, static_cast<unsigned long long>(m.outputBytes),
                    m.seconds);
        return 0;
    }
    return usage();
}

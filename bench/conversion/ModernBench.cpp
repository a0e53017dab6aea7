// bench_modern [images]: the bytes of the pictures of the conversion benchmark's site after an
// automatic run with the program's default choices (LOW SRC + Replace at 80%) and after one with
// the choices for today's browsers (progressive + fit + guard, Replace alone, as progressive
// replacements let LOW SRC be left off), and the share of pictures the guard refused. It runs on
// the site as written and on a copy whose pages show every picture at a quarter of its size (HEIGHT and
// WIDTH in the tags), where fitting has something to do. Then the next-generation formats on the site
// as written: what a browser of today loads (the smallest file each picture is offered in) with
// WebP, and with WebP and AVIF, beside the default run, with the run's time and CPU time and the
// CPU time the offers add per megapixel of the site's pictures. Not a test: run it by hand.
// bench_modern --stage SITE WORKERS [webp|avif|none]: the automatic run with WebP and AVIF (or the
// format named, or neither) on the site at SITE
// (its SmallVersion made anew) on WORKERS threads, timing the next-generation stage alone: its
// wall and CPU time, and how often its progress moved (run it under taskset and /usr/bin/time -v).
// bench_modern --write-site SITE COUNT WIDTH HEIGHT: writes a site of COUNT photos of that size
// (quality 90, photo-like and textured in turn) for --stage.
#include "bench/conversion/BenchRuns.h"
#include "bench/conversion/PhotoSite.h"
#include "bench/conversion/Pictures.h"
#include "tests/support/ImageFixtures.h"
#include "batch/BatchEvents.h"
#include "batch/OpenSite.h"
#include "platform/DiskFiles.h"
#include "platform/ProcessPolicy.h"
#include "run/AutoRun.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace kestrim;

namespace {

struct Outcome {
    std::uint64_t shownBytes = 0; // what the IMG tags load: each picture's SRC file
    std::uint64_t todayBytes = 0; // what a browser of today loads: the smallest file offered
    double seconds = 0, cpuSeconds = 0;
    std::uint64_t allBytes = 0;   // every picture file of the output, LOWSRC copies included
    std::size_t pictures = 0;
    std::size_t notVisiblyEqual = 0;
};

Outcome slim(const fs::path& siteDir, const bench::PhotoSite& site, bool lowsrc, const ModernChoices& choices,
             unsigned workers) {
    PictureResults pictures;
    const bench::Measured measured = bench::automaticRun(siteDir, lowsrc, workers, choices, &pictures);
    Outcome o;
    o.seconds = measured.seconds;
    o.cpuSeconds = measured.cpuSeconds;
    const fs::path out = siteDir / "SmallVersion";
    for (const auto& image : site.images) {
        const fs::path original = out / image.relative;
        const auto named = [&](const char* ending) { return original.parent_path() / (original.stem().string() + ending); };
        const fs::path replacement = named("KS.jpg");
        const std::uint64_t shown = fs::file_size(fs::exists(replacement) ? replacement : original);
        std::uint64_t today = shown;
        for (const char* ending : {"KS.webp", "KS.avif"})
            if (fs::exists(named(ending)))
                today = std::min<std::uint64_t>(today, fs::file_size(named(ending)));
        o.shownBytes += shown;
        o.todayBytes += today;
        ++o.pictures;
    }
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".jpg" || ext == ".gif"))
            o.allBytes += entry.file_size();
    }
    for (const PictureResult& result : pictures)
        o.notVisiblyEqual += result.passedOver == PassOverReason::NotVisiblyEqual ? 1 : 0;
    return o;
}

// Every picture of the pages shown at a quarter of its size.
void showAtQuarterSize(const fs::path& siteDir, const bench::PhotoSite& site) {
    for (const auto& entry : fs::directory_iterator(siteDir / "pages")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        for (const auto& image : site.images) {
            const std::string tag = "<IMG SRC=\"../" + image.relative + "\"";
            if (const auto at = text.find(tag); at != std::string::npos)
                text.insert(at + tag.size(), " WIDTH=" + std::to_string(image.width / 4) +
                                                 " HEIGHT=" + std::to_string(image.height / 4));
        }
        std::ofstream(entry.path(), std::ios::binary) << text;
    }
}

void report(const char* label, const Outcome& o, const Outcome& base) {
    std::printf("%-58s %11llu %7.1f%% %11llu   %zu of %zu (%.1f%%)\n", label,
                static_cast<unsigned long long>(o.shownBytes), 100.0 * o.shownBytes / base.shownBytes,
                static_cast<unsigned long long>(o.allBytes), o.notVisiblyEqual, o.pictures,
                100.0 * o.notVisiblyEqual / o.pictures);
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Passes everything on to the batch command's caller and notes when the next-generation stage
// starts and how its progress moves (it may be shown from any thread, one at a time).
class StageWatch final : public RunCaller {
  public:
    explicit StageWatch(batch::BatchEvents& inner) : inner_(inner) {}
    void tell(const RunEvent& event) override { inner_.tell(event); }
    bool stopRequested() override { return inner_.stopRequested(); }
    void progress(const RunProgress& shown) override {
        const std::lock_guard lock(mutex_);
        if (shown.stage != "Next-generation formats")
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = now;
            startCpu_ = processCpuSeconds();
        }
        if (shown.done != lastDone_ || changes_ == 0) {
            const double at = std::chrono::duration<double>(now - *started_).count();
            longestGap_ = std::max(longestGap_, at - lastChange_);
            lastChange_ = at;
            lastDone_ = shown.done;
            total_ = shown.total;
            ++changes_;
            if (shown.done > 0 && firstDone_ < 0)
                firstDone_ = at;
        }
    }
    void report() const {
        if (!started_) {
            std::printf("no next-generation stage\n");
            return;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - *started_).count();
        const double cpu = processCpuSeconds() - startCpu_;
        std::printf("stage: wall %.2f s, CPU %.2f s, CPU/wall %.2f; progress moved %zu times to %zu of %zu, "
                    "first after %.2f s, longest still %.2f s\n",
                    wall, cpu, cpu / wall, changes_, lastDone_, total_, firstDone_, longestGap_);
    }

  private:
    batch::BatchEvents& inner_;
    std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> started_;
    double startCpu_ = 0, lastChange_ = 0, longestGap_ = 0, firstDone_ = -1;
    std::size_t lastDone_ = 0, total_ = 0, changes_ = 0;
};

int stageRun(const fs::path& siteDir, unsigned workers, const std::string& formats) {
    fs::remove_all(siteDir / "SmallVersion");
    std::ostringstream messages;
    batch::BatchEvents events(messages, false);
    StageWatch watch(events);
    platform::DiskFiles files;
    SiteState site;
    const batch::OpenOptions open{.all = true, .markSize = "1", .speed = "28.8", .index = (siteDir / "index.htm").string()};
    const auto listing = batch::openSite(site, files, events, open);
    if (!listing || !batch::mayBeSlimmed(site, *listing))
        return 1;
    SlimOptions options;
    options.modern = {.webp = formats != "avif" && formats != "none", .avif = formats != "webp" && formats != "none"};
    options.workers = workers;
    const double cpuStart = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const RunReport report = runAutomatic(site, options, open.speed, files, watch);
    watch.report();
    std::printf("run: wall %.2f s, CPU %.2f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                processCpuSeconds() - cpuStart);
    return report.started ? 0 : 1;
}

int writeSite(const fs::path& root, int count, int width, int height) {
    fs::create_directories(root / "photos");
    std::string page = "<HTML><BODY>\n";
    for (int i = 0; i < count; ++i) {
        const std::string name = "photos/p" + std::to_string(i) + ".jpg";
        kestrim::test::JpegOptions options{.width = width, .height = height, .quality = 90};
        options.rgb = i % 2 ? bench::texturedPhoto(width, height, static_cast<std::uint32_t>(i))
                            : bench::photoPicture(width, height, static_cast<std::uint32_t>(i));
        kestrim::test::writeJpeg((root / name).string(), options);
        page += "<P><IMG SRC=\"" + name + "\"></P>\n";
    }
    std::ofstream(root / "index.htm") << page << "</BODY></HTML>\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--write-site")
        return writeSite(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--stage") {
        kestrim::platform::keepImageBuffers();
        return stageRun(argv[2], static_cast<unsigned>(std::max(1, std::atoi(argv[3]))), argc == 5 ? argv[4] : "both");
    }
    const int count = argc > 1 ? std::max(8, std::atoi(argv[1])) : 96;
    kestrim::platform::keepImageBuffers();
    const unsigned workers = kestrim::platform::hardwareWorkers();
    std::string pattern = (fs::temp_directory_path() / "kestrim-modern-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path scratch = pattern;
    const bench::PhotoSite site = bench::writePhotoSite((scratch / "site").string(), count, 16, 7);
    std::uint64_t originalBytes = 0;
    for (const auto& image : site.images)
        originalBytes += fs::file_size(fs::path(site.root) / image.relative);
    std::printf("%d pictures, %llu bytes before slimming\n", count, static_cast<unsigned long long>(originalBytes));
    std::printf("%-58s %11s %8s %11s   %s\n", "", "SRC bytes", "vs dflt", "all bytes", "refused by the guard");
    const ModernChoices modern{.progressive = true, .fit = true, .guard = true};
    for (const bool quarterSize : {false, true}) {
        const auto run = [&](const char* name, bool lowsrc, const ModernChoices& choices) {
            const fs::path copy = scratch / name;
            fs::copy(site.root, copy, fs::copy_options::recursive);
            if (quarterSize)
                showAtQuarterSize(copy, site);
            return slim(copy, site, lowsrc, choices, workers);
        };
        const std::string tag = quarterSize ? "quarter" : "asis";
        const Outcome base = run((tag + "-default").c_str(), true, {});
        const Outcome progressive = run((tag + "-progressive").c_str(), false, {.progressive = true});
        const Outcome chosen = run((tag + "-modern").c_str(), false, modern);
        std::printf(quarterSize ? "\npages showing every picture at a quarter of its size\n" : "\nthe site as written\n");
        report("defaults: LOW SRC + Replace at 80%", base, base);
        report("progressive alone, Replace alone", progressive, base);
        report("progressive + fit + guard, Replace alone", chosen, base);
    }
    std::printf("\nnext-generation formats, the site as written (%.2f megapixels, %u workers)\n",
                static_cast<double>(site.megapixelsTimesMillion()) / 1e6, workers);
    std::printf("%-40s %11s %11s %8s %8s %14s\n", "", "IMG bytes", "today bytes", "seconds", "CPU s",
                "added CPU s/MP");
    const auto nextRun = [&](const char* name, const ModernChoices& choices) {
        const fs::path copy = scratch / name;
        fs::copy(site.root, copy, fs::copy_options::recursive);
        return slim(copy, site, true, choices, workers);
    };
    const Outcome plain = nextRun("next-none", {});
    const Outcome webp = nextRun("next-webp", {.webp = true});
    const Outcome both = nextRun("next-both", {.webp = true, .avif = true});
    const double megapixels = static_cast<double>(site.megapixelsTimesMillion()) / 1e6;
    for (const auto& [label, o] : {std::pair{"defaults: LOW SRC + Replace at 80%", plain},
                                   std::pair{"defaults + WebP", webp}, std::pair{"defaults + WebP + AVIF", both}})
        std::printf("%-40s %11llu %11llu %8.2f %8.2f %14.3f\n", label, static_cast<unsigned long long>(o.shownBytes),
                    static_cast<unsigned long long>(o.todayBytes), o.seconds, o.cpuSeconds,
                    (o.cpuSeconds - plain.cpuSeconds) / megapixels);
    std::printf("pictures before slimming: %llu bytes\n", static_cast<unsigned long long>(originalBytes));
    fs::remove_all(scratch);
    return 0;
}

/*
 * Times two ways of converting a site's pictures: the automatic run inside this process, and shell
 * commands that start separate tools for each picture. Both take wall and processor readings
 * around the work, then walk the output directory for the byte and file counts. Files already
 * lying there with a matching name are counted too, so each measurement needs a fresh output
 * directory. A run or command that reports failure ends in an exception instead of a figure.
 */
#include "bench/conversion/BenchRuns.h"

#include "batch/BatchEvents.h"
#include "batch/OpenSite.h"
#include "platform/DiskFiles.h"
#include "run/AutoRun.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kestrim::bench {
namespace {

// "t<picture>.jpg", built by appending (GCC 12 warns falsely about "t" + std::to_string at -O3).
std::string toolFileName(std::size_t picture) {
    std::string name = "t";
    name += std::to_string(picture);
    name += ".jpg";
    return name;
}

using Clock = std::chrono::steady_clock;

// The steady clock keeps intervals right even when the system time is set during a run.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string quoted(const fs::path& path) {
    std::string text = "'";
    text += path.string();
    text += '\'';
    return text;
}

} // namespace

// User and system time of this process and of its finished children.
double cpuSeconds() {
    double total = 0;
    // std::system waits for its shell, so the tools started by toolRun count under
    // RUSAGE_CHILDREN.
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// The size and number of the files below `dir` whose names end in `suffix`.
Measured filesEndingIn(const fs::path& dir, const std::string& suffix) {
    Measured m;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The length test must come first: for "a.jpg" and "KS.jpg" the unsigned 5 - 6 would wrap
        // to a huge start position, and compare would throw.
        if (entry.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            m.outputBytes += entry.file_size();
            ++m.outputFiles;
        }
    }
    return m;
}

Measured automaticRun(const fs::path& siteDir, bool lowsrc, unsigned workers, const ModernChoices& choices,
                      PictureResults* pictures) {
    // Collects what the events print, so that the exceptions below can say why the run failed.
    std::ostringstream messages;
    batch::BatchEvents events(messages, true);
    platform::DiskFiles files;
    SiteState site;
    const batch::OpenOptions open{.all = true, .markSize = "1", .speed = "28.8", .index = (siteDir / "index.htm").string()};
    const auto listing = batch::openSite(site, files, events, open);
    // The listing is dereferenced only once it is known to exist.
    if (!listing || !batch::mayBeSlimmed(site, *listing))
        throw std::runtime_error("nothing to slim: " + messages.str());
    SlimOptions options;
    options.lowsrc = lowsrc;
    options.modern = choices;
    options.workers = workers;
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    RunReport report = runAutomatic(site, options, open.speed, files, events);
    // Both readings are taken before the directory walks below, which therefore add nothing to the
    // figures.
    const double seconds = secondsSince(start);
    const double cpu = cpuSeconds() - cpuStart;
    if (!report.started || !events.report())
        throw std::runtime_error("the automatic run stopped: " + messages.str());
    if (pictures)
        *pictures = std::move(report.record.pictures);
    Measured m = filesEndingIn(siteDir / "SmallVersion", "KS.jpg");
    // Traces each output back to its original by name: "img3KS.jpg" has the stem "img3KS", which
    // gives "img3", and its bytes count here only if images/img3.jpg exists. An output made from
    // img4.gif finds no such file and stays in outputBytes alone.
    for (const auto& entry : fs::recursive_directory_iterator(siteDir / "SmallVersion")) {
        std::string stem = entry.path().stem().string();
        if (stem.size() > 2 && stem.ends_with("KS") && entry.path().extension() == ".jpg" &&
            fs::exists(siteDir / "images" / (stem.substr(0, stem.size() - 2) + ".jpg")))
            m.fromJpegBytes += entry.file_size();
    }
    m.seconds = seconds;
    m.cpuSeconds = cpu;
    return m;
}

Measured toolRun(const PhotoSite& site, const fs::path& outDir) {
    fs::create_directories(outDir);
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    for (std::size_t i = 0; i < site.images.size(); ++i) {
        const fs::path source = fs::path(site.root) / site.images[i].relative;
        const fs::path target = outDir / toolFileName(i);
        // cjpeg reads GIF itself, so only JPEG originals need djpeg in front to decode them.
        const std::string encode = "cjpeg -quality 80 -optimize";
        const std::string command = site.images[i].gif
                                        ? encode + " " + quoted(source) + " > " + quoted(target)
                                        : "djpeg -ppm " + quoted(source) + " | " + encode + " > " + quoted(target);
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("failed: " + command);
    }
    // Output names carry only the picture's index, so the kind of original is looked up in
    // site.images under the same index.
    std::uint64_t fromJpeg = 0;
    for (std::size_t i = 0; i < site.images.size(); ++i)
        if (!site.images[i].gif)
            fromJpeg += fs::file_size(outDir / toolFileName(i));
    const double seconds = secondsSince(start);
    Measured m = filesEndingIn(outDir, ".jpg");
    m.seconds = seconds;
    m.cpuSeconds = cpuSeconds() - cpuStart;
    m.fromJpegBytes = fromJpeg;
    return m;
}

} // namespace kestrim::bench

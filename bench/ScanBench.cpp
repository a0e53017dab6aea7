// Opening and listing a large generated site, beside the floor it cannot go under: reading every
// file of the site once.
#include "bench/SiteGenerator.h"

#include "core/Paths.h"
#include "platform/DiskFiles.h"
#include "platform/FolderHandles.h"
#include "platform/HostPath.h"
#include "platform/ProcessPolicy.h"
#include "scan/Crawl.h"
#include "scan/Figures.h"
#include "scan/Listing.h"
#include "scan/OpenSite.h"
#include "scan/PageScan.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kestrim::bench {
namespace {

// Gives the heap's free memory back to the system, so that the next allocations touch new pages.
void handHeapBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

const platform::DiskFiles disk;

// Counts what an opening tells.
class CountedEvents : public WorkCaller {
  public:
    void tell(const RunEvent&) override { ++events; }
    std::size_t events = 0;
};

// Opens and lists the site as the window's Open does with the page chosen, and shows the estimate.
void openAndList(SiteState& site, WorkCaller& events, const std::string& indexPage) {
    const std::string index = platform::toSystemPath(indexPage);
    const platform::FolderHandles folders;
    scan::openSite(site, disk, events, index, directoryPart(disk, index), CrawlScope::WholeSite);
    site.siteLoaded = true;
    const auto listing = scan::listResources(site, disk, events, scan::markKilobytes("30"));
    benchmark::DoNotOptimize(listing->lines.size());
    benchmark::DoNotOptimize(scan::downloadTimeText(site.totalBytes, "28.8"));
    benchmark::DoNotOptimize(scan::formatSiteSize(site.totalBytes));
}

struct BenchSite {
    ScratchDirectory scratch;
    GeneratedSite site;
    explicit BenchSite(const SiteShape& shape) : site(generateSite(scratch.path() + "/site", shape)) {}
};

// A site of the given number of pages, made on first use: ten references a page, two files for
// every five pages, so that a larger site is the same site many times over.
const GeneratedSite& siteOf(std::size_t pages) {
    static std::map<std::size_t, std::unique_ptr<BenchSite>> made;
    std::unique_ptr<BenchSite>& site = made[pages];
    if (!site) {
        SiteShape shape;
        shape.pages = pages;
        shape.references = 10 * pages;
        shape.files = 2 * pages / 5;
        shape.missingEvery = 5000; // a few missing files, as real sites have
        site = std::make_unique<BenchSite>(shape);
        ::sync(); // the write-back of a freshly made site would otherwise fall into the timed runs
    }
    return site->site;
}

const GeneratedSite& largeSite() { return siteOf(5000); }

void BM_ReadAllFilesOnce(benchmark::State& state) {
    const GeneratedSite& site = siteOf(static_cast<std::size_t>(state.range(0)));
    std::vector<std::string> paths;
    for (const std::string& file : site.files)
        paths.push_back(platform::toSystemPath(file));
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        for (const std::string& path : paths)
            bytes += disk.readBytes(path).value_or(std::string()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = static_cast<double>(site.files.size());
    state.counters["MB"] = static_cast<double>(site.bytes) / 1e6;
    state.counters["perPage"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same reading done in one block per file, as fast as the library allows.
void BM_ReadAllFilesOnceInBlocks(benchmark::State& state) {
    const GeneratedSite& site = largeSite();
    std::string buffer;
    for (auto _ : state) {
        std::uint64_t bytes = 0;
        for (const std::string& file : site.files) {
            std::ifstream in(file, std::ios::binary | std::ios::ate);
            buffer.resize(static_cast<std::size_t>(in.tellg()));
            in.seekg(0);
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            bytes += static_cast<std::uint64_t>(in.gcount());
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = static_cast<double>(site.bytes) / 1e6;
}

// Each round opens the site in a new window, as the Open button does. With `freshHeap`, the round
// starts from a heap handed back to the system, as in a program just started: an opening then
// pays for first touching all of its memory, at every size alike. Without it, a small site's
// rounds reuse the memory that the round before let go, which a site past the allocator's keeping
// threshold cannot: compare the sizes with `freshHeap`.
void openAndListSite(benchmark::State& state, bool freshHeap) {
    const GeneratedSite& site = siteOf(static_cast<std::size_t>(state.range(0)));
    std::size_t rows = 0, pages = 0, messages = 0;
    std::int64_t total = 0;
    for (auto _ : state) {
        if (freshHeap) {
            state.PauseTiming();
            handHeapBack();
            state.ResumeTiming();
        }
        CountedEvents events;
        SiteState opened;
        openAndList(opened, events, site.indexPage);
        rows = opened.resourceTable.entryCount();
        pages = opened.pageList.entryCount();
        messages = events.events;
        total = opened.totalBytes;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["boxes"] = static_cast<double>(messages);
    state.counters["siteMB"] = static_cast<double>(total) / 1e6;
    state.counters["perPage"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OpenAndListSite(benchmark::State& state) { openAndListSite(state, false); }
void BM_OpenAndListSiteFromFreshHeap(benchmark::State& state) { openAndListSite(state, true); }

// The two halves of an opening, apart: the scan and crawl, then the listing of what they found.
void BM_ScanAndCrawlOnly(benchmark::State& state) {
    const GeneratedSite& site = largeSite();
    const std::string index = platform::toSystemPath(site.indexPage);
    for (auto _ : state) {
        NoEvents events;
        SiteState scanned;
        scan::scanPage(scanned, disk, events, index);
        scan::crawlSite(scanned, disk, events);
        benchmark::DoNotOptimize(scanned.resourceTable.entryCount());
    }
}

void BM_ListOnly(benchmark::State& state) {
    const GeneratedSite& site = largeSite();
    NoEvents events;
    SiteState opened;
    openAndList(opened, events, site.indexPage);
    for (auto _ : state) {
        const auto listing = scan::listResources(opened, disk, events, scan::markKilobytes("30"));
        benchmark::DoNotOptimize(listing->lines.size());
        benchmark::DoNotOptimize(scan::downloadTimeText(opened.totalBytes, "28.8"));
        benchmark::DoNotOptimize(scan::formatSiteSize(opened.totalBytes));
    }
}

// The listing that follows a scan, which takes the lengths of the pages the scan read: the scan
// runs outside the timed part of each round.
void BM_ListAfterScan(benchmark::State& state) {
    const GeneratedSite& site = siteOf(static_cast<std::size_t>(state.range(0)));
    const std::string index = platform::toSystemPath(site.indexPage);
    for (auto _ : state) {
        state.PauseTiming();
        NoEvents events;
        auto scanned = std::make_unique<SiteState>();
        auto folders = std::make_unique<platform::FolderHandles>(); // as an opening holds them
        scan::scanPage(*scanned, disk, events, index);
        scan::crawlSite(*scanned, disk, events);
        scanned->siteLoaded = true;
        state.ResumeTiming();
        auto listing = scan::listResources(*scanned, disk, events, scan::markKilobytes("30"));
        benchmark::DoNotOptimize(listing->lines.size());
        state.PauseTiming();
        listing.reset();
        folders.reset();
        scanned.reset();
        state.ResumeTiming();
    }
    state.counters["perPage"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One page of 50 MB mixing every kind of reference with long runs of markup.
void BM_ScanFiftyMegabytePage(benchmark::State& state) {
    static ScratchDirectory scratch;
    static const std::string page = [] {
        std::string html;
        std::size_t i = 0;
        while (html.size() < 50'000'000) {
            html +=
                "<p>text text text</p><img src=\"img/a" + std::to_string(i % 5000) + ".gif\" lowsrc=lo.gif>";
            html += "<a href=\"p" + std::to_string(i % 3000) + ".htm\">x</a><!-- <b>hidden</b> --> src href ";
            ++i;
        }
        const std::string host = scratch.path() + "/big.htm";
        if (!platform::DiskFiles().writeAtomic(platform::toSystemPath(host), html))
            throw std::runtime_error("cannot write " + host);
        return platform::toSystemPath(host);
    }();
    for (auto _ : state) {
        SiteState site;
        NoEvents events;
        scan::scanPage(site, disk, events, page);
        benchmark::DoNotOptimize(site.resourceTable.entryCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 50'000'000);
}

// 50,000 pages shows whether the time per page stays the same ("perPage", in seconds): compare
// --benchmark_filter='OpenAndListSiteFromFreshHeap' at both sizes when a change may have made
// some step grow faster than the site.
// The opening against reading every file once, on a shared machine: compare the medians of
// --benchmark_filter='ReadAllFilesOnce/5000/|OpenAndListSite/5000/' --benchmark_repetitions=12
// --benchmark_enable_random_interleaving=true, which takes the two in turns.
BENCHMARK(BM_ReadAllFilesOnce)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAllFilesOnceInBlocks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenAndListSite)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenAndListSiteFromFreshHeap)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScanAndCrawlOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAfterScan)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFiftyMegabytePage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrim::bench

// The heap policy of the programs, which the benchmark measures them under.
int main(int argc, char** argv) {
    kestrim::platform::keepImageBuffers();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "run/NextFormats.h"

#include "core/Paths.h"
#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/PictureElements.h"
#include "rewrite/PictureSources.h"
#include "rewrite/Placement.h"
#include "rewrite/TagRewrite.h"
#include "rewrite/TreePaths.h"
#include "run/RunGuards.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

namespace kestrim {
namespace {

// Memory the candidates of the pictures in work may hold at once; one picture larger than this
// is still made, alone.
constexpr std::uint64_t candidateBudget = 256ull << 20;

// One picture's next-generation files, from the plan to the pages.
struct Offer {
    std::string original;
    std::size_t slot = 0; // a row that shows it
    std::string dir;      // where the files go: beside the file the IMG shows
    CandidateRequest request;
    struct File {
        NextFormat format;
        std::string target;
        std::uint64_t bytes = 0;
        bool reused = false; // an earlier run's file, taken as it is
    };
    std::vector<File> files; // the files offered, once known
    std::vector<NextFormat> toMake;
    std::vector<Candidate> made;
};

// The run handled the picture: its IMG shows the run's file or, for a reason that keeps a
// picture as it is, the original.
bool handled(const PictureResult& result) {
    if (!result.replacement.empty() || !result.lowsrc.empty())
        return true;
    if (!result.passedOver)
        return false;
    switch (*result.passedOver) {
    case PassOverReason::Transparent:
    case PassOverReason::Animated:
    case PassOverReason::Larger:
    case PassOverReason::NotVisiblyEqual:
        return true;
    default:
        return false;
    }
}

std::optional<Offer> planOffer(const RunContext& run, const PictureResult& result, const ModernChoices& choices) {
    const SiteState& site = run.site;
    Offer offer;
    offer.original = result.path;
    for (std::size_t i = 0; i < site.resourceTable.slotCount() && offer.slot == 0; ++i) {
        const ResourceEntry& row = site.resourceTable[i];
        if (!row.empty() && row.kind == ResourceKind::Image && platform::pathsEqual(row.path, result.path))
            offer.slot = i;
    }
    if (offer.slot == 0)
        return std::nullopt;
    const auto dir = imageDestinationDir(run.placement, site.resourceTable[offer.slot]);
    if (!dir)
        return std::nullopt;
    offer.dir = *dir;
    const bool converted = !result.replacement.empty() && fileExists(run.files, result.replacement);
    offer.request = {result.path, converted ? result.replacement : result.path, converted,
                     formatsFor(run.files, result.path, converted, choices)};
    const auto shownBytes = run.files.length(offer.request.shown);
    for (const NextFormat format : offer.request.formats) {
        const auto target = candidateTarget(run.files, format, result.path, offer.dir);
        if (!target || !relativeBelow(offer.dir, *target))
            continue;
        if (isOwnNextFile(run.files, *target)) {
            const auto bytes = run.files.length(*target);
            if (bytes && shownBytes && *bytes < *shownBytes)
                offer.files.push_back({format, *target, *bytes, true});
        } else {
            offer.files.push_back({format, *target, 0, false});
            offer.toMake.push_back(format);
        }
    }
    offer.request.formats = offer.toMake;
    return offer;
}

// Makes the candidates of the offers that need any, on `workers` threads (none: in turn), the
// memory of the pictures in work held within candidateBudget, until the caller asks to stop (it
// is asked on one thread at a time).
void makeAll(const platform::Files& files, std::vector<Offer>& offers, unsigned workers, WorkCaller& caller) {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t inWork = 0;
    std::size_t next = 0;
    const auto work = [&] {
        for (;;) {
            std::unique_lock lock(mutex);
            while (next < offers.size() && offers[next].toMake.empty())
                ++next;
            if (next < offers.size() && caller.stopRequested())
                next = offers.size();
            if (next == offers.size())
                return;
            Offer& offer = offers[next++];
            lock.unlock();
            const std::uint64_t cost = candidateMemory(files, offer.original);
            lock.lock();
            changed.wait(lock, [&] { return inWork == 0 || inWork + cost <= candidateBudget; });
            inWork += cost;
            lock.unlock();
            try {
                offer.made = makeCandidates(files, offer.request);
            } catch (const std::bad_alloc&) {
                offer.made.clear(); // too large for the memory there is: offered as it is
            }
            lock.lock();
            inWork -= cost;
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
}

// Writes what was made; the offer keeps the files now in place, smallest first.
void placeMade(RunContext& run, Offer& offer) {
    std::vector<Offer::File> kept;
    for (Offer::File& file : offer.files) {
        if (!file.reused) {
            const auto made = std::find_if(offer.made.begin(), offer.made.end(),
                                           [&](const Candidate& c) { return c.format == file.format; });
            if (made == offer.made.end())
                continue;
            if (!makeParentDirectory(run.files, file.target) || !run.files.writeAtomic(file.target, made->bytes)) {
                run.record.recordFailure(file.target, "the next-generation file could not be written");
                continue;
            }
            file.bytes = made->bytes.size();
        }
        kept.push_back(file);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Offer::File& a, const Offer::File& b) { return a.bytes < b.bytes; });
    offer.files = std::move(kept);
}

// What one output page is to offer: for each link an IMG shows, the sources in their order.
struct PageOffers {
    std::string page; // of the site, copied in when its output is not there yet
    std::vector<std::pair<std::string, std::vector<PictureSource>>> links;
};

void collectPages(const RunContext& run, const Offer& offer, std::map<std::string, PageOffers>& pages,
                  std::vector<std::string>& order) {
    const SiteState& site = run.site;
    const PictureResult* result = run.record.pictures.find(offer.original);
    for (const ResourceEntry& row : site.resourceTable) {
        if (row.empty() || row.kind != ResourceKind::Image || !platform::pathsEqual(row.path, offer.original))
            continue;
        const std::string output = outputPagePath(run.placement, run.record.pagesWithoutBackup, row.page);
        if (output.empty())
            continue;
        const std::string shownLink = offer.request.shownIsConverted
                                          ? convertedImageLink(run.files, row, result->replacement)
                                          : row.reference;
        std::vector<PictureSource> sources;
        for (const Offer::File& file : offer.files)
            sources.push_back({file.format, convertedImageLink(run.files, row, file.target)});
        const auto [entry, added] = pages.try_emplace(platform::pathKey(output), PageOffers{row.page, {}});
        if (added)
            order.push_back(output);
        entry->second.links.emplace_back(shownLink, std::move(sources));
    }
}

void offerOnPage(RunContext& run, const std::string& output, const PageOffers& offers) {
    if (!fileExists(run.files, output) &&
        !(makeParentDirectory(run.files, output) && run.files.copy(offers.page, output))) {
        run.record.recordFailure(output, "the page could not be written");
        return;
    }
    const auto text = run.files.readBytes(output, platform::pageByteLimit);
    if (!text)
        return;
    ShieldedPage page(*text);
    std::size_t wrapped = 0;
    for (const auto& [link, sources] : offers.links)
        wrapped += offerSources(page, link, sources, hostReferenceCase());
    if (wrapped == 0)
        return;
    if (!run.files.writeAtomic(output, page.page())) {
        run.events.tell(events::PageNotAltered{output});
        run.record.recordFailure(output, "the page could not be written");
    }
}

} // namespace

void offerNextFormats(RunContext& run, const ModernChoices& choices, unsigned workers) {
    if (!choices.nextGeneration())
        return;
    const auto show = [&](const RunProgress& shown) { run.events.progress(shown); };
    std::vector<Offer> offers;
    for (const PictureResult& result : run.record.pictures)
        if (handled(result))
            if (auto offer = planOffer(run, result, choices))
                offers.push_back(std::move(*offer));
    show({"Next-generation formats", 0, offers.size(), 0});
    makeAll(run.files, offers, workers, run.events);
    std::map<std::string, PageOffers> pages; // by the output page's path key
    std::vector<std::string> order;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        Offer& offer = offers[i];
        show({"Next-generation formats", i + 1, offers.size(), offer.slot});
        placeMade(run, offer);
        if (offer.files.empty())
            continue;
        std::string webp, avif;
        for (const Offer::File& file : offer.files)
            (file.format == NextFormat::Webp ? webp : avif) = file.target;
        run.record.pictures.offered(offer.original, webp, avif);
        collectPages(run, offer, pages, order);
    }
    for (const std::string& output : order)
        offerOnPage(run, output, pages.at(platform::pathKey(output)));
}

} // namespace kestrim

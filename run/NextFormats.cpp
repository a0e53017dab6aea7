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
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

namespace kestrim {
namespace {

// Memory the candidates of the pictures in work may hold at once; one picture larger than this
// is still made, alone or beside one other such picture (see CandidateMaking).
constexpr std::uint64_t candidateBudget = 256ull << 20;
// The largest picture that may go beside another over the budget: about what the largest photo
// that gets lossy candidates is estimated at. Larger ones (a huge GIF) are made alone.
constexpr std::uint64_t besideBudgetLimit = 1ull << 30;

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
    // While its candidates are made: what its searches share, and how far they are.
    PreparedCandidates prepared;
    std::vector<std::optional<Candidate>> found; // one for each of prepared.lossy
    std::vector<std::shared_ptr<imaging::LossySearch>> searches; // those handed out
    std::size_t searchesHandedOut = 0, searchesRunning = 0;
    std::uint64_t cost = 0;
    bool outOfMemory = false;
    bool done = false; // made, or not to be made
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

// Makes the candidates of the offers that need any on `workers` threads (none: in turn), until the
// caller asks to stop (it is asked, and shown the progress, on one thread at a time). A picture's
// searches are handed out one by one, so that two workers share out a picture that the budget
// lets no other beside; the pictures in work hold candidateBudget at most, or are two large ones.
// `finished` is handed each offer, in their order, as soon as it and those before it are done,
// and its candidates are let go of after it; the caller is shown each picture as it starts and
// as it is done.
class CandidateMaking {
  public:
    CandidateMaking(const platform::Files& files, std::vector<Offer>& offers, WorkCaller& caller,
                    std::function<void(Offer&)> finished)
        : files_(files), offers_(offers), caller_(caller), finished_(std::move(finished)) {}

    void run(unsigned workers) {
        std::vector<std::thread> threads;
        for (unsigned i = 1; i < workers; ++i)
            threads.emplace_back([this] { work(); });
        work();
        for (std::thread& thread : threads)
            thread.join();
    }

  private:
    struct Job {
        enum Kind { Over, Cost, Prepare, Search, Help } kind = Over;
        std::size_t offer = 0, search = 0;
        std::shared_ptr<const LossySource> source = {}; // what the search reads
        std::shared_ptr<imaging::LossySearch> searching = {};
        NextFormat format = NextFormat::Webp;
    };

    void work() {
        for (;;) {
            std::unique_lock lock(mutex_);
            Job job;
            changed_.wait(lock, [&] { return nextJob(job); });
            if (job.kind == Job::Over)
                return;
            lock.unlock();
            Offer& offer = offers_[job.offer];
            bool outOfMemory = false;
            std::uint64_t cost = 0;
            PreparedCandidates prepared;
            std::optional<Candidate> found;
            try {
                if (job.kind == Job::Cost)
                    cost = candidateMemory(files_, offer.original);
                else if (job.kind == Job::Prepare)
                    prepared = prepareCandidates(files_, offer.request);
                else if (job.kind == Job::Search) {
                    if (auto candidate = job.searching->run())
                        found = Candidate{job.format, std::move(candidate->bytes)};
                } else
                    job.searching->help();
            } catch (const std::bad_alloc&) {
                outOfMemory = true; // too large for the memory there is: offered as it is
            }
            lock.lock();
            if (job.kind == Job::Help) {
                // a step made ahead: the search it helps tells when it is done
            } else if (job.kind == Job::Cost) {
                nextCost_ = cost;
                costing_ = false;
            } else {
                offer.outOfMemory |= outOfMemory;
                if (job.kind == Job::Prepare) {
                    offer.prepared = std::move(prepared);
                    offer.found.resize(offer.prepared.lossy.size());
                } else {
                    offer.found[job.search] = std::move(found);
                    --offer.searchesRunning;
                }
                if (offer.searchesRunning == 0 && offer.searchesHandedOut == offer.found.size())
                    finish(job.offer);
            }
            changed_.notify_all();
        }
    }

    // The next job for a free worker: a search of a picture in work, or the next picture once the
    // budget takes it; Over when all is done. False: nothing yet.
    bool nextJob(Job& job) {
        bool allLarge = true;
        for (const std::size_t i : inWork_) {
            Offer& offer = offers_[i];
            allLarge = allLarge && large(offer) && offer.cost <= besideBudgetLimit;
            if (offer.prepared.source && offer.searchesHandedOut < offer.found.size()) {
                const std::size_t k = offer.searchesHandedOut++;
                const NextFormat format = offer.prepared.lossy[k];
                const LossySource& source = *offer.prepared.source;
                offer.searches.push_back(std::make_shared<imaging::LossySearch>(
                    source.picture, lossyFormatOf(format), source.goal, [this] { wake(); }));
                job = {Job::Search, i, k, offer.prepared.source, offer.searches.back(), format};
                ++offer.searchesRunning;
                return true;
            }
        }

        while (next_ < offers_.size() && (offers_[next_].toMake.empty() || stopped_)) {
            offers_[next_].done = true;
            countFinished(next_++);
        }
        if (next_ == offers_.size())
            return inWork_.empty() ? (job = {Job::Over}, true) : helpAhead(job);
        if (!nextCost_) {
            if (costing_)
                return false;
            if (caller_.stopRequested()) {
                stopped_ = true;
                return nextJob(job);
            }
            costing_ = true;
            job = {Job::Cost, next_};
            return true;
        }
        // A large picture goes beside another at most: one that waited for the budget would leave
        // workers idle through the other's preparing and its longest search (the AVIF's, as a rule).
        const bool besideLarge = allLarge && inWork_.size() < 2 && 2 * *nextCost_ > candidateBudget &&
                                 *nextCost_ <= besideBudgetLimit;
        if (!inWork_.empty() && budgetInWork_ + *nextCost_ > candidateBudget && !besideLarge)
            return helpAhead(job);
        Offer& offer = offers_[next_];
        offer.cost = *nextCost_;
        budgetInWork_ += offer.cost;
        nextCost_.reset();
        inWork_.push_back(next_);
        caller_.progress({"Next-generation formats", finishedCount_, offers_.size(), offer.slot});
        job = {Job::Prepare, next_++};
        return true;
    }

    void finish(std::size_t index) {
        Offer& offer = offers_[index];
        offer.made = std::move(offer.prepared.made);
        for (std::optional<Candidate>& found : offer.found)
            if (found)
                offer.made.push_back(std::move(*found));
        if (offer.outOfMemory)
            offer.made.clear();
        offer.prepared = {};
        offer.found.clear();
        offer.searches.clear();
        offer.done = true;
        budgetInWork_ -= offer.cost;
        std::erase(inWork_, index);
        countFinished(index);
    }

    void countFinished(std::size_t index) {
        ++finishedCount_;
        caller_.progress({"Next-generation formats", finishedCount_, offers_.size(), offers_[index].slot});
        while (placed_ < offers_.size() && offers_[placed_].done) {
            finished_(offers_[placed_]);
            offers_[placed_].made = {};
            ++placed_;
        }
    }

    // With nothing else to do, a worker makes a step ahead for a search of a large picture, so that
    // the pictures the budget lets few beside keep every worker busy to the last. Smaller pictures
    // keep the workers busy with pictures of their own; and where there are more workers than
    // cores a step ahead takes a core from a step needed, so it is only made where it pays most.
    bool helpAhead(Job& job) {
        for (const std::size_t i : inWork_)
            for (const auto& search : large(offers_[i]) ? offers_[i].searches : noSearches_)
                if (search->helpWanted()) {
                    job = {Job::Help, i, 0, offers_[i].prepared.source, search};
                    return true;
                }
        return false;
    }

    // A search has moved: a worker waiting may have a step to help with.
    void wake() {
        { const std::lock_guard lock(mutex_); }
        changed_.notify_all();
    }

    static imaging::LossyFormat lossyFormatOf(NextFormat format) {
        return format == NextFormat::Avif ? imaging::LossyFormat::Avif : imaging::LossyFormat::Webp;
    }

    // Two of it would be over the budget.
    static bool large(const Offer& offer) { return 2 * offer.cost > candidateBudget; }

    const platform::Files& files_;
    std::vector<Offer>& offers_;
    WorkCaller& caller_;
    std::function<void(Offer&)> finished_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> inWork_; // offers handed out and not yet done
    std::uint64_t budgetInWork_ = 0;
    std::size_t next_ = 0, placed_ = 0, finishedCount_ = 0;
    std::optional<std::uint64_t> nextCost_; // of offers_[next_], once known
    bool costing_ = false, stopped_ = false;
    const std::vector<std::shared_ptr<imaging::LossySearch>> noSearches_;
};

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
                                          : row.reference.str();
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
    std::map<std::string, PageOffers> pages; // by the output page's path key
    std::vector<std::string> order;
    CandidateMaking making(run.files, offers, run.events, [&](Offer& offer) {
        placeMade(run, offer);
        if (offer.files.empty())
            return;
        std::string webp, avif;
        for (const Offer::File& file : offer.files)
            (file.format == NextFormat::Webp ? webp : avif) = file.target;
        run.record.pictures.offered(offer.original, webp, avif);
        collectPages(run, offer, pages, order);
    });
    making.run(workers);
    for (const std::string& output : order)
        offerOnPage(run, output, pages.at(platform::pathKey(output)));
}

} // namespace kestrim

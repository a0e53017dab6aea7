#include "scan/Listing.h"

#include "core/KeyIndex.h"
#include "core/Paths.h"
#include "platform/HostSystem.h"
#include "platform/HostPath.h"
#include "scan/Figures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrim::scan {
namespace {

struct FileFacts {
    bool exists = false;
    std::optional<std::uint64_t> length;
};

// For an ordinary path the one open of the existence test also gives the length; the paths
// fileExists settles without opening are asked for their length apart.
FileFacts lookUpOnDisk(const platform::Files& files, const std::string& path) {
    FileFacts facts;
    if (const std::optional<bool> known = existsWithoutOpening(path)) {
        facts.exists = *known;
        if (facts.exists)
            facts.length = files.length(path);
        return facts;
    }
    facts.length = files.openableLength(path);
    facts.exists = facts.length.has_value();
    return facts;
}

// What one listing learns about each distinct file. A file used on many pages has a row per page;
// nothing changes the disk while the listing runs, so asking once per file gives the same answers.
// A path that the scan of this opening opened as a page is answered by what that open learnt,
// unless it is one that fileExists settles without opening.
class FileFactsCache {
  public:
    FileFactsCache(const platform::Files& files, const PageLengths& pagesRead, std::size_t pathNumbers)
        : fileSystem_(files), pagesRead_(pagesRead), byPathNumber_(pathNumbers) {}

    // A page of the page list: each is asked about once, and nearly all were read by the scan, so
    // they are not kept (a page that is also a row's file gets the same answers either way).
    FileFacts ofPage(const std::string& path) const { return lookUp(path); }

    // The row's file, with the form the list and the messages show. The row's path number finds
    // the file without hashing the path; a row whose path is not the one first seen with its
    // number (another spelling of the same key, or a row without a number) is looked up by path.
    // The references hold until the next question to the cache.
    struct Listed {
        const FileFacts& facts;
        const SharedText& hostPath;
    };
    Listed listedOfRow(const ResourceEntry& row) {
        File& file = files_[fileOfRow(row)];
        if (file.hostPath.empty())
            file.hostPath = platform::toHostPath(row.path);
        return Listed{file.facts, file.hostPath};
    }
    const FileFacts& ofRow(const ResourceEntry& row) { return files_[fileOfRow(row)].facts; }

  private:
    struct File {
        FileFacts facts;
        SharedText hostPath; // made for the first row that lists the file
    };
    struct Numbered {
        SharedText path; // the path of the first row with the number, empty before it
        std::size_t file = 0;
    };

    std::size_t numberOf(const std::string& path) {
        bool added = false;
        const std::size_t number = paths_.numberOf(path, added);
        if (added)
            files_.push_back(File{lookUp(path), {}});
        return number;
    }

    std::size_t fileOfRow(const ResourceEntry& row) {
        if (row.pathNumber >= byPathNumber_.size())
            return numberOf(row.path);
        Numbered& numbered = byPathNumber_[row.pathNumber];
        if (numbered.path.empty())
            numbered = Numbered{row.path, numberOf(row.path)};
        return numbered.path == row.path ? numbered.file : numberOf(row.path);
    }

    FileFacts lookUp(const std::string& path) const {
        const std::optional<std::uint64_t>* const read = pagesRead_.find(path);
        if (!read || existsWithoutOpening(path))
            return lookUpOnDisk(fileSystem_, path);
        return FileFacts{read->has_value(), *read};
    }

    const platform::Files& fileSystem_;
    const PageLengths& pagesRead_;
    KeyIndex paths_;
    std::vector<File> files_; // by the path's number in paths_
    std::vector<Numbered> byPathNumber_;
};

std::int64_t asBytes(const std::optional<std::uint64_t>& length) {
    return length ? static_cast<std::int64_t>(*length) : 0;
}

std::int64_t existingPagesBytes(const FileFactsCache& files, const SlotList<std::string>& pages) {
    std::int64_t total = 0;
    for (const std::string& page : pages) {
        const FileFacts facts = files.ofPage(page);
        if (facts.exists)
            total += asBytes(facts.length);
    }
    return total;
}

} // namespace

std::optional<int> markKilobytes(std::string_view markText) {
    const std::optional<double> number = readDecimal(markText);
    return number ? toInteger16(*number) : std::nullopt;
}

// A size or mark that cannot be converted counts as over: the file is offered for slimming rather
// than silently left out.
bool isOverMark(const std::optional<std::uint64_t>& length, const std::optional<int>& markKb) {
    if (!length || !markKb)
        return true;
    const std::optional<int> sizeKb = toInteger16(static_cast<double>(*length) / 1024.0);
    return !sizeKb || *sizeKb > *markKb;
}

std::optional<Listing> listResources(SiteState& site, const platform::Files& fileSystem, EventSink& events,
                                     std::optional<int> markKb) {
    if (!site.siteLoaded)
        return std::nullopt;
    Listing listing;
    listing.lines.reserve(site.resourceTable.entryCount()); // one line a row at most
    listing.selected.reserve(site.resourceTable.entryCount());
    listing.slots.reserve(site.resourceTable.entryCount());
    listing.bytes.reserve(site.resourceTable.entryCount());
    site.totalBytes = 0;
    // Only the first listing after a scan: a later one (a new mark size) looks at the disk again.
    const auto pagesRead = std::exchange(site.pagesRead, {});
    FileFactsCache files(fileSystem, pagesRead, site.resourcePathCount());
    for (std::size_t slot = 0; slot < site.resourceTable.slotCount(); ++slot) {
        ResourceEntry& row = site.resourceTable[slot];
        if (row.path.empty())
            continue;
        const FileFactsCache::Listed file = files.listedOfRow(row);
        if (!file.facts.exists) {
            events.tell(events::ImageMissing{file.hostPath.str()});
            continue;
        }
        site.totalBytes += asBytes(file.facts.length);
        row.selected = isOverMark(file.facts.length, markKb);
        listing.lines.push_back(file.hostPath);
        listing.selected.push_back(row.selected);
        listing.slots.push_back(slot);
        listing.bytes.push_back(file.facts.length.value_or(0));
        if (row.selected)
            ++listing.overCount;
    }
    site.totalBytes += existingPagesBytes(files, site.pageList);
    return listing;
}

std::int64_t existingFilesBytes(const SiteState& site, const platform::Files& fileSystem) {
    FileFactsCache files(fileSystem, site.pagesRead, site.resourcePathCount());
    std::int64_t total = 0;
    for (const ResourceEntry& row : site.resourceTable) {
        if (row.path.empty())
            continue;
        const FileFacts& facts = files.ofRow(row);
        if (facts.exists)
            total += asBytes(facts.length);
    }
    return total + existingPagesBytes(files, site.pageList);
}

std::string downloadTimeText(std::int64_t bytes, std::string_view speedText) {
    const std::optional<double> speed = readDecimal(speedText);
    if (!speed || *speed <= 0.0)
        return {}; // no time is better than a time worked out from a speed that was never given
    const double seconds = static_cast<double>(bytes) / 1024.0 / (*speed / 10.0);
    return formatSeconds(seconds) + " sec.";
}

} // namespace kestrim::scan

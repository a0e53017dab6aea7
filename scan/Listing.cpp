#include "scan/Listing.h"

#include "core/KeyIndex.h"
#include "core/Paths.h"
#include "platform/FileSystem.h"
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
    SharedText hostPath; // the form the list and the messages show
};

// For an ordinary path the one open of the existence test also gives the length; the paths
// fileExists settles without opening are asked for their length apart.
FileFacts lookUpOnDisk(const std::string& path) {
    FileFacts facts;
    facts.hostPath = platform::toHostPath(path);
    if (const std::optional<bool> known = existsWithoutOpening(path)) {
        facts.exists = *known;
        if (facts.exists)
            facts.length = platform::fileLength(path);
        return facts;
    }
    facts.length = platform::openableFileLength(path);
    facts.exists = facts.length.has_value();
    return facts;
}

// What one listing learns about each distinct file. A file used on many pages has a row per page;
// nothing changes the disk while the listing runs, so asking once per file gives the same answers.
// A path that the scan of this opening opened as a page is answered by what that open learnt,
// unless it is one that fileExists settles without opening.
class FileFactsCache {
  public:
    explicit FileFactsCache(const PageLengths& pagesRead) : pagesRead_(pagesRead) {}

    const FileFacts& of(const std::string& path) {
        bool added = false;
        const std::size_t number = paths_.numberOf(path, added);
        if (added)
            facts_.push_back(lookUp(path));
        return facts_[number];
    }

  private:
    FileFacts lookUp(const std::string& path) const {
        const std::optional<std::uint64_t>* const read = pagesRead_.find(path);
        if (!read || existsWithoutOpening(path))
            return lookUpOnDisk(path);
        return FileFacts{read->has_value(), *read, platform::toHostPath(path)};
    }

    const PageLengths& pagesRead_;
    KeyIndex paths_;
    std::vector<FileFacts> facts_; // by the path's number in paths_
};

std::optional<int> markKilobytes(std::string_view markText) {
    const std::optional<double> number = readDecimal(markText);
    return number ? toInteger16(*number) : std::nullopt;
}

// A size or mark that cannot be converted counts as over: the file is offered for slimming rather
// than silently left out.
bool isOver(const std::optional<std::uint64_t>& length, const std::optional<int>& mark) {
    if (!length || !mark)
        return true;
    const std::optional<int> sizeKb = toInteger16(static_cast<double>(*length) / 1024.0);
    return !sizeKb || *sizeKb > *mark;
}

std::int64_t asBytes(const std::optional<std::uint64_t>& length) {
    return length ? static_cast<std::int64_t>(*length) : 0;
}

} // namespace

bool isOverMarkSize(std::string_view path, std::string_view markText) {
    return isOver(platform::fileLength(path), markKilobytes(markText));
}

void listResources(SiteWindow& window) {
    SiteState& site = window.site;
    if (!site.siteLoaded)
        return;
    window.lstImages.clear();
    window.lstImages.lines.reserve(site.resourceTable.entryCount()); // one line a row at most
    window.lstImages.selected.reserve(site.resourceTable.entryCount());
    site.totalBytes = 0;
    // Only the first listing after a scan: a later one (a new mark size) looks at the disk again.
    const auto pagesRead = std::exchange(site.pagesRead, {});
    FileFactsCache files(pagesRead);
    const std::optional<int> mark = markKilobytes(window.txtmarksize.text);
    for (ResourceEntry& row : site.resourceTable) {
        if (row.path.empty())
            continue;
        const FileFacts& facts = files.of(row.path);
        if (!facts.exists) {
            window.desktop.messageBox("The image " + facts.hostPath.str() + " does not exist!",
                                      "Image Does not exist");
            continue;
        }
        site.totalBytes += asBytes(facts.length);
        row.selected = isOver(facts.length, mark);
        window.lstImages.add(facts.hostPath, row.selected);
        if (row.selected)
            ++site.overCount;
    }
    for (const std::string& page : site.pageList) {
        const FileFacts& facts = files.of(page);
        if (facts.exists)
            site.totalBytes += asBytes(facts.length);
    }
}

std::int64_t existingFilesBytes(const SiteState& site) {
    FileFactsCache files(site.pagesRead);
    std::int64_t total = 0;
    auto add = [&](const std::string& path) {
        if (path.empty())
            return;
        const FileFacts& facts = files.of(path);
        if (facts.exists)
            total += asBytes(facts.length);
    };
    for (const ResourceEntry& row : site.resourceTable)
        add(row.path);
    for (const std::string& page : site.pageList)
        add(page);
    return total;
}

std::string downloadTimeText(std::int64_t bytes, std::string_view speedText) {
    double seconds = 0.0;
    const std::optional<double> speed = readDecimal(speedText);
    if (speed && *speed != 0.0)
        seconds = static_cast<double>(bytes) / 1024.0 / (*speed / 10.0);
    return formatSeconds(seconds) + " sec.";
}

void showDownloadEstimate(SiteWindow& window) {
    window.lbldowntime.caption = downloadTimeText(window.site.totalBytes, window.cmbSpeed.text);
    window.lblSize.caption = formatSiteSize(window.site.totalBytes);
}

} // namespace kestrim::scan

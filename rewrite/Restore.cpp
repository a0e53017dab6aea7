#include "rewrite/Restore.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "platform/RunLock.h"
#include "rewrite/Backups.h"
#include "rewrite/OverwriteRecord.h"
#include "rewrite/OwnFileTidy.h"
#include "rewrite/SiteReferences.h"
#include "rewrite/TreePaths.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>

namespace kestrim {
namespace {

// The index page and the pages of pageList inside the index directory, each once.
std::vector<std::string> sitePages(const SiteState& site) {
    std::vector<std::string> pages;
    std::unordered_set<std::string> keys;
    const auto add = [&](const std::string& page) {
        if (page.empty() || containsNoCase(page, "tp://") || containsNoCase(page, "mailto:") ||
            !relativeBelow(site.indexDir, page))
            return;
        if (keys.insert(platform::pathKey(page)).second)
            pages.push_back(page);
    };
    add(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        add(std::string(site.pageList[i]));
    return pages;
}

// The page as it is now holds what neither the last run left (as the record holds it) nor any of
// its backups keeps: restoring over it would lose that. A missing page loses nothing.
bool changesWouldBeLost(const platform::Files& files, const std::optional<OverwriteRecord>& record,
                        const std::string& indexDir, const std::string& page,
                        const std::vector<std::string>& copies) {
    if (!existsByListing(files, page))
        return false;
    const auto bytes = files.readBytes(page, platform::pageByteLimit);
    if (!bytes)
        return true;
    if (record && record->leftAsRecorded(indexDir, page, *bytes))
        return false;
    return std::none_of(copies.begin(), copies.end(), [&](const std::string& copy) {
        return files.length(copy) == bytes->size() && files.readBytes(copy, platform::pageByteLimit) == bytes;
    });
}

class Restoring {
  public:
    Restoring(platform::Files& files, const SiteState& site)
        : files_(files), site_(site), pages_(sitePages(site)), siteFile_(site),
          record_(readOverwriteRecord(files, site.indexDir)) {}

    void restore(const RestoreChoice& choice) {
        const auto fail = [&](const char* why) { outcome.notRestored.add(choice.page, why); };
        const std::vector<std::string> copies = backupsOf(files_, choice.page, siteFile_);
        const bool known = std::any_of(pages_.begin(), pages_.end(), [&](const std::string& page) {
            return platform::pathsEqual(page, choice.page);
        });
        if (!known || std::none_of(copies.begin(), copies.end(), [&](const std::string& copy) {
                return platform::pathsEqual(copy, choice.copy);
            }))
            return fail("the chosen copy is no backup of the page");
        const auto bytes = files_.readBytes(choice.copy, platform::pageByteLimit);
        if (!bytes)
            return fail("the backup could not be read");
        if (!choice.overChanges && changesWouldBeLost(files_, record_, site_.indexDir, choice.page, copies))
            return fail(changedAfterRunReason);
        if (files_.readBytes(choice.page, platform::pageByteLimit) != bytes &&
            !files_.writeAtomic(choice.page, *bytes))
            return fail("the page could not be written");
        outcome.restored.push_back({choice.page, choice.copy});
        if (record_)
            record_->forget(site_.indexDir, choice.page);
    }

    // After the pages: the program's files that no page shows any more, then the record.
    void tidy(const SiteReferences& before) {
        const SiteReferences after(files_, site_.indexDir, pages_);
        removeUnreferencedOwnFiles(files_, site_.indexDir, before, after, outcome.removed,
                                   outcome.notRemoved);
        if (!record_)
            return;
        const bool recordStillNeeded =
            refersToOwnFile(files_, after) ||
            std::any_of(pages_.begin(), pages_.end(), [&](const std::string& page) {
                const auto bytes = files_.readBytes(page, platform::pageByteLimit);
                return bytes && record_->leftAsRecorded(site_.indexDir, page, *bytes);
            });
        const std::string recordFile = overwriteRecordPath(site_.indexDir);
        if (recordStillNeeded) {
            if (!writeOverwriteRecord(files_, site_.indexDir, *record_))
                outcome.notRemoved.add(recordFile, "the record of the last run could not be updated");
        } else if (removeOverwriteRecord(files_, site_.indexDir)) {
            outcome.removed.push_back(recordFile);
        } else {
            outcome.notRemoved.add(recordFile, "the record of the last run could not be removed");
        }
    }

    const std::vector<std::string>& pages() const { return pages_; }
    RestoreOutcome outcome;

  private:
    platform::Files& files_;
    const SiteState& site_;
    std::vector<std::string> pages_;
    SiteFileNames siteFile_;
    std::optional<OverwriteRecord> record_;
};

} // namespace

std::vector<PageBackups> findBackups(const platform::Files& files, const SiteState& site) {
    const SiteFileNames siteFile(site);
    const auto record = readOverwriteRecord(files, site.indexDir);
    std::vector<PageBackups> found;
    for (const std::string& page : sitePages(site)) {
        const std::vector<std::string> copies = backupsOf(files, page, siteFile);
        PageBackups backups{page, {}, changesWouldBeLost(files, record, site.indexDir, page, copies)};
        for (const std::string& copy : copies) {
            const platform::RegularFile file = files.open(copy);
            if (file.isOpen())
                backups.copies.push_back({copy, file.size(), file.modifiedNs()});
        }
        if (!backups.copies.empty())
            found.push_back(std::move(backups));
    }
    return found;
}

RestoreOutcome restoreOriginals(platform::Files& files, const SiteState& site,
                                const std::vector<RestoreChoice>& choices) {
    std::unique_ptr<platform::RunLock> lock;
    if (files.lock(site.indexDir, lock) == platform::RunLock::Outcome::Busy) {
        RestoreOutcome busy;
        busy.siteBusy = true;
        return busy;
    }
    Restoring restoring(files, site);
    const SiteReferences before(files, site.indexDir, restoring.pages());
    for (const RestoreChoice& choice : choices)
        restoring.restore(choice);
    if (!restoring.outcome.restored.empty())
        restoring.tidy(before);
    return std::move(restoring.outcome);
}

} // namespace kestrim

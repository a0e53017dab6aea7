/*
 * Lists the backups of a site's pages and puts chosen ones back. Both ways in walk the site from
 * its index page and read the record of the overwrite runs, and both use the same test for changes
 * a restore would lose. A restore takes the site's lock, handles the choices one by one and tidies
 * once at the end. The walk made before the first write is kept, since tidying compares it with a
 * second one; the record changes in memory and reaches the disk only there.
 */
#include "rewrite/Restore.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostSystem.h"
#include "platform/NonLinkPaths.h"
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

namespace kestrim {
namespace {

// The site as a restore sees it: its pages, and the names its pages and files have, which no
// backup takes.
struct RestoreSite {
    // The walk reads indexDir, so indexDir must stay declared before it: members are initialised
    // in the order of their declaration, not of this list.
    RestoreSite(const platform::Files& files, const std::string& indexFile)
        : indexDir(directoryPart(files, indexFile)), walk(files, indexDir, {indexFile}) {
        for (const std::string& page : walk.pages()) {
            siteFile.add(page);
            pages.add(page);
        }
        for (const std::string& file : walk.referredFiles())
            siteFile.add(file);
    }
    bool holds(const std::string& page) const { return pages(page); }

    std::string indexDir;
    SiteReferences walk;
    SiteFileNames siteFile;
    SiteFileNames pages; // the pages alone, by the same keys
};

// The page as it is now holds what neither the last run left (as the record holds it) nor any of
// its backups keeps: restoring over it would lose that. A missing page loses nothing.
bool changesWouldBeLost(const platform::Files& files, const std::optional<OverwriteRecord>& record,
                        const std::string& indexDir, const std::string& page,
                        const std::vector<std::string>& copies) {
    if (!existsByListing(files, page))
        return false;
    // A page that exists but cannot be read, or is over the limit, can't be compared with
    // anything, so it counts as holding changes.
    const auto bytes = files.readBytes(page, platform::pageByteLimit);
    if (!bytes)
        return true;
    if (record && record->leftAsRecorded(indexDir, page, *bytes))
        return false;
    // Lengths are compared first, so only a copy of the same size is read: for a page of 5000
    // bytes, a backup of 4800 is ruled out without reading it. A copy that cannot be read equals
    // nothing.
    return std::none_of(copies.begin(), copies.end(), [&](const std::string& copy) {
        return files.length(copy) == bytes->size() && files.readBytes(copy, platform::pageByteLimit) == bytes;
    });
}

// One restore of one site: restore() for each choice, then tidy() once. The order of the fields
// matters, as site_ is built from files_ and record_ is read from the directory site_ found.
class Restoring {
  public:
    Restoring(platform::Files& files, const std::string& indexFile)
        : files_(files), site_(files, indexFile), record_(readOverwriteRecord(files, site_.indexDir)) {}

    void restore(const RestoreChoice& choice) {
        const auto fail = [&](const char* why) { outcome.notRestored.add(choice.page, why); };
        const std::vector<std::string> copies = backupsOf(files_, choice.page, site_.siteFile, regularFiles_);
        // The choice comes from the caller, so it is checked against the site and the backups as
        // they are now: the page must belong to the site and the copy must be among that page's
        // backups. Otherwise any file could be written over any other.
        if (!site_.holds(choice.page) ||
            std::none_of(copies.begin(), copies.end(),
                         [&](const std::string& copy) { return platform::pathsEqual(copy, choice.copy); }))
            return fail("the chosen copy is no backup of the page");
        // The whole backup is in memory before the page is touched, so an unreadable one leaves
        // the page as it was.
        const auto bytes = files_.readBytes(choice.copy, platform::pageByteLimit);
        if (!bytes)
            return fail("the backup could not be read");
        if (!choice.overChanges && changesWouldBeLost(files_, record_, site_.indexDir, choice.page, copies))
            return fail(changedAfterRunReason);
        // A page that already equals the backup is not written again but still counts as restored.
        // A missing page reads as nullopt, which differs from the bytes, so it is created.
        if (files_.readBytes(choice.page, platform::pageByteLimit) != bytes &&
            !files_.writeAtomic(choice.page, *bytes))
            return fail("the page could not be written");
        outcome.restored.push_back({choice.page, choice.copy});
        // The page no longer holds what the run left, so its entry must go before tidy() asks
        // whether the record is still needed.
        if (record_)
            record_->forget(site_.indexDir, choice.page);
    }

    // After the pages: the program's files that no page shows any more, then the record.
    void tidy() {
        const std::vector<std::string>& pages = site_.walk.pages();
        // The second walk starts from every page of the first, not just the index page. A restored
        // index page may no longer lead to some of them, yet the files they show must still count
        // as referred to.
        const SiteReferences after(files_, site_.indexDir, pages);
        removeUnreferencedOwnFiles(files_, site_.indexDir, site_.walk, after, outcome.removed,
                                   outcome.notRemoved);
        if (!record_)
            return;
        // The record stays while a page shows one of the program's files or still holds what a run
        // wrote; without it, changesWouldBeLost would have only the backups to judge by. A page
        // that can't be read gives no reason to keep it.
        const bool recordStillNeeded =
            refersToOwnFile(files_, after) ||
            std::any_of(pages.begin(), pages.end(), [&](const std::string& page) {
                const auto bytes = files_.readBytes(page, platform::pageByteLimit);
                return bytes && record_->leftAsRecorded(site_.indexDir, page, *bytes);
            });
        const std::string recordFile = overwriteRecordPath(site_.indexDir);
        if (recordStillNeeded) {
            // The restored pages were forgotten in memory only; this write makes that last.
            if (!writeOverwriteRecord(files_, site_.indexDir, *record_))
                outcome.notRemoved.add(recordFile, "the record of the last run could not be updated");
        } else if (removeOverwriteRecord(files_, site_.indexDir)) {
            outcome.removed.push_back(recordFile);
        } else {
            outcome.notRemoved.add(recordFile, "the record of the last run could not be removed");
        }
    }

    RestoreOutcome outcome;

  private:
    platform::Files& files_;
    const RestoreSite site_;
    std::optional<OverwriteRecord> record_;
    RegularFiles regularFiles_;
};

} // namespace

std::vector<PageBackups> findBackups(const platform::Files& files, const std::string& indexFile) {
    const platform::NonLinkPaths nonLinks; // each page and file of the site is resolved more than once
    const RestoreSite site(files, indexFile);
    const auto record = readOverwriteRecord(files, site.indexDir);
    RegularFiles regularFiles;
    std::vector<PageBackups> found;
    for (const std::string& page : site.walk.pages()) {
        const std::vector<std::string> copies = backupsOf(files, page, site.siteFile, regularFiles);
        // Judged against all copies, before those that cannot be opened are left out of the list
        // below.
        PageBackups backups{page, {}, changesWouldBeLost(files, record, site.indexDir, page, copies)};
        for (const std::string& copy : copies) {
            const platform::RegularFile file = files.open(copy);
            if (file.isOpen())
                backups.copies.push_back({copy, file.size(), file.modifiedNs()});
        }
        // A page whose copies all failed to open is left out like one without backups, so each
        // listed page offers at least one copy.
        if (!backups.copies.empty())
            found.push_back(std::move(backups));
    }
    return found;
}

RestoreOutcome restoreOriginals(platform::Files& files, const std::string& indexFile,
                                const std::vector<RestoreChoice>& choices) {
    // Declared before `restoring`, so it is destroyed after it and the lock is held until the work
    // is over. The site is walked and the record read only once the lock was tried. Busy alone
    // turns the restore away; any other outcome lets it go on.
    std::unique_ptr<platform::RunLock> lock;
    if (files.lock(directoryPart(files, indexFile), lock) == platform::RunLock::Outcome::Busy) {
        RestoreOutcome busy;
        busy.siteBusy = true;
        return busy;
    }
    const platform::NonLinkPaths nonLinks; // each page and file of the site is resolved more than once
    Restoring restoring(files, indexFile);
    for (const RestoreChoice& choice : choices)
        restoring.restore(choice);
    // If no page was restored, no reference has changed, so files and record stay untouched.
    if (!restoring.outcome.restored.empty())
        restoring.tidy();
    // The outcome is a member of a local object, which a plain return would copy; hence the
    // explicit move.
    return std::move(restoring.outcome);
}

} // namespace kestrim

#pragma once
#include "core/RunFailure.h"
#include "platform/Files.h"

#include <cstdint>
#include <string>
#include <vector>

// Restore Originals: the backups of a site's pages put back over the pages, and the files that
// overwrite runs left beside the originals taken away once no page shows them.
namespace kestrim {

struct BackupCopy {
    std::string path; // system form
    std::uint64_t bytes = 0;
    std::int64_t modifiedNs = 0; // since 1970
};

struct PageBackups {
    std::string page;               // system form
    std::vector<BackupCopy> copies; // oldest first: the ".bak", then ".bak.1", ".bak.2", ...
    // The page was changed after the last overwrite run, and no backup keeps what it holds now:
    // restoring over it would lose the user's work. A page that no run recorded (a run before the
    // record was kept, a record removed or damaged) counts as changed unless a backup keeps it;
    // a missing page loses nothing.
    bool changedAfterRun = true;
};

// The pages of the site of the index page (system form) with backups (see backupsOf): the index
// page, then the pages inside the index directory it leads to (SiteReferences), in the order met,
// whether they still exist or not. The whole site, whatever the scope an opening had: a page an
// opening left out may have been overwritten by an earlier run.
std::vector<PageBackups> findBackups(const platform::Files& files, const std::string& indexFile);

// One page to restore and the copy chosen for it.
struct RestoreChoice {
    std::string page;         // system form
    std::string copy;         // one of the page's backups
    bool overChanges = false; // the user agreed to lose the page's changes after the run
};

struct RestoreOutcome {
    bool siteBusy = false; // another run holds the site: nothing was done
    struct Restored {
        std::string page, copy;
    };
    std::vector<Restored> restored;
    RunFailures notRestored;          // the page, and why it was left as it is
    std::vector<std::string> removed; // the program's files taken away
    RunFailures notRemoved;
};

// Why a page was left as it is: it was changed after the last run, and restoring would lose that.
inline constexpr const char* changedAfterRunReason = "the page was changed after the last run";

// Puts each chosen copy back over its page of the site of the index page (one that findBackups
// lists), through a temporary file and a rename, under the site's run lock. A page that was changed after the
// last run (PageBackups::changedAfterRun) is left unless the choice agrees to lose the changes; the check is
// made again here, as the page may have changed since it was listed. Then, when a page was restored: every
// file beside a GIF or JPEG of the site that the program wrote (isOwnNewFile) and that no page refers to any
// more (SiteReferences) is removed, in the directories of the files the site's pages refer to before and
// after, inside the index directory and outside any save directory in it; and the record of the overwrite
// runs goes with them once no page refers to a file of the program's own and none is left as a run wrote it.
// Backups are kept. Nothing outside the index directory is written or removed.
RestoreOutcome restoreOriginals(platform::Files& files, const std::string& indexFile,
                                const std::vector<RestoreChoice>& choices);

} // namespace kestrim

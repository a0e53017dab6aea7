/*
 * Puts page backups back in place: findBackups() yields the pages, each becomes a choice, and
 * restoreOriginals() handles all of them in one call. What was restored or removed goes to the
 * output stream, what was skipped or failed to the error stream, and the exit status depends on
 * both failure lists being empty.
 */
#include "batch/BatchEvents.h"
#include "batch/Commands.h"
#include "batch/OpenSite.h"
#include "core/Paths.h"
#include "platform/DiskFiles.h"
#include "platform/HostPath.h"
#include "rewrite/Restore.h"
#include "ui/messages/RestoreMessages.h"
#include "ui/messages/RunMessages.h"

namespace kestrim::batch {

int runRestore(const RestoreCommandOptions& options, std::ostream& out, std::ostream& err) {
    BatchEvents events(err, true);
    platform::DiskFiles files;
    const std::string index = platform::toSystemPath(absoluteHostPath(options.index));
    std::vector<RestoreChoice> choices;
    // front() needs at least one copy, so findBackups() must return only pages that have one.
    for (const PageBackups& page : findBackups(files, index))
        choices.push_back({page.page, page.copies.front().path, options.force});
    if (choices.empty()) {
        events.print(noBackupsMessage());
        return exitStopped;
    }
    const RestoreOutcome outcome = restoreOriginals(files, index, choices);
    if (outcome.siteBusy) {
        events.tell(events::SiteBusy{});
        return exitFailures;
    }
    for (const auto& restored : outcome.restored)
        out << "Restored " << platform::toHostPath(restored.page) << " from " << fileNamePart(restored.copy)
            << '\n';
    for (const std::string& removed : outcome.removed)
        out << "Removed " << platform::toHostPath(removed) << '\n';
    for (const RunFailure& skipped : outcome.notRestored) {
        // Only a page that changed after the last run is worded as skipped and gets the --force
        // hint. Either wording leads to exitFailures.
        const bool changed = skipped.reason == changedAfterRunReason;
        err << "kestrim-batch: " << (changed ? "skipped: " : "failed: ") << runFailureLine(skipped)
            << (changed ? " (--force restores it all the same)" : "") << '\n';
    }
    for (const RunFailure& failure : outcome.notRemoved)
        err << "kestrim-batch: failed: " << runFailureLine(failure) << '\n';
    return outcome.notRestored.empty() && outcome.notRemoved.empty() ? exitDone : exitFailures;
}

} // namespace kestrim::batch

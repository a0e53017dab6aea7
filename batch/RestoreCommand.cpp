#include "batch/BatchEvents.h"
#include "batch/Commands.h"
#include "batch/OpenSite.h"
#include "core/Paths.h"
#include "platform/DiskFiles.h"
#include "platform/FolderHandles.h"
#include "platform/HostPath.h"
#include "rewrite/Restore.h"
#include "scan/OpenSite.h"
#include "scan/PageScan.h"
#include "ui/messages/RestoreMessages.h"
#include "ui/messages/RunMessages.h"

namespace kestrim::batch {
namespace {

// The whole site, whatever scope the runs had: a page the restore does not know of could still show
// a file that it would take away.
void openWholeSite(SiteState& site, const platform::Files& files, EventSink& events,
                   const std::string& index) {
    scan::resetSiteState(site);
    const std::string indexFile = platform::toSystemPath(absoluteHostPath(index));
    const platform::FolderHandles folders;
    scan::openSite(site, files, events, indexFile, directoryPart(files, indexFile), CrawlScope::WholeSite);
    site.siteLoaded = true;
}

} // namespace

int runRestore(const RestoreCommandOptions& options, std::ostream& out, std::ostream& err) {
    BatchEvents events(err, true);
    platform::DiskFiles files;
    SiteState site;
    openWholeSite(site, files, events, options.index);
    const std::vector<PageBackups> pages =
        site.indexFile.empty() ? std::vector<PageBackups>{} : findBackups(files, site);
    if (pages.empty()) {
        events.print(noBackupsMessage());
        return exitStopped;
    }
    std::vector<RestoreChoice> choices;
    for (const PageBackups& page : pages)
        choices.push_back({page.page, page.copies.front().path, options.force});
    const RestoreOutcome outcome = restoreOriginals(files, site, choices);
    if (outcome.siteBusy) {
        events.tell(events::SiteBusy{});
        return exitFailures;
    }
    for (const auto& restored : outcome.restored)
        out << "Restored " << platform::toHostPath(restored.page) << " from " << fileNamePart(restored.copy)
            << '\n';
    for (const std::string& removed : outcome.removed)
        out << "Removed " << platform::toHostPath(removed) << '\n';
    for (const RunFailure& skipped : outcome.notRestored)
        err << "kestrim-batch: " << (skipped.reason == changedAfterRunReason ? "skipped: " : "failed: ")
            << runFailureLine(skipped)
            << (skipped.reason == changedAfterRunReason ? " (--force restores it all the same)" : "") << '\n';
    for (const RunFailure& failure : outcome.notRemoved)
        err << "kestrim-batch: failed: " << runFailureLine(failure) << '\n';
    return outcome.notRestored.empty() && outcome.notRemoved.empty() ? exitDone : exitFailures;
}

} // namespace kestrim::batch

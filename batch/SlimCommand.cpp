#include "batch/Commands.h"
#include "batch/OpenSite.h"
#include "core/Text.h"
#include "platform/DiskFiles.h"
#include "platform/MemoryFiles.h"
#include "run/AutoRun.h"
#include "run/SavingsReport.h"
#include "ui/messages/RunMessages.h"

namespace kestrim::batch {
namespace {

// The run's options as the window's controls would give them, clicked as the flags say: "Remove
// All Images" unchecks both passes, and a quality that is no preset is typed into "Other".
SlimOptions runOptions(const SlimCommandOptions& command, bool dryRun) {
    SlimOptions options;
    options.lowsrc = command.lowsrc.value_or(true);
    options.replace = command.replace.value_or(true);
    if (command.remove) {
        options.remove = true;
        options.lowsrc = options.replace = false;
    }
    options.output = command.overwrite ? OutputChoice{"", true}
                                       : OutputChoice{command.saveDir.value_or(defaultSaveDirName), false};
    options.quality = leadingNumber(command.quality);
    options.modern = command.modern;
    options.modern.report = command.modern.report && !dryRun; // a dry run writes no report
    options.workers = command.conversionWorkers;
    return options;
}

// Runs the automatic processing as slim asks; a dry run prints the figures of the savings report
// instead of the report of a site it did not compress.
int runAutomatic(const SlimCommandOptions& command, std::ostream& out, std::ostream& err,
                 platform::Files& files, bool dryRun) {
    BatchEvents events(err, !dryRun);
    SiteState site;
    const std::optional<scan::Listing> listing = openSite(site, files, events, command.open);
    if (!listing)
        return stoppedWhileOpening(err);
    if (!mayBeSlimmed(site, *listing))
        return exitStopped;
    const RunReport report =
        kestrim::runAutomatic(site, runOptions(command, dryRun), command.open.speed, files, events);
    if (report.started || !report.ranToEnd)
        if (!report.record.failures.empty())
            events.print(runFailuresMessage(report.record.failures));
    if (dryRun && events.report() && report.outputBytes)
        out << savingsFiguresText(savingsFigures(site, command.open.speed, *report.outputBytes, report.todayBytes));
    if (!dryRun && events.report())
        out << *events.report();
    if (!report.started)
        return exitStopped;
    if (report.stopped)
        return exitInterrupted;
    for (const RunFailure& failure : report.record.failures)
        err << "kestrim-batch: failed: " << runFailureLine(failure) << '\n';
    return report.record.failures.empty() ? exitDone : exitFailures;
}

} // namespace

int runSlim(const SlimCommandOptions& options, std::ostream& out, std::ostream& err) {
    platform::DiskFiles files;
    return runAutomatic(options, out, err, files, false);
}

int runEstimate(const SlimCommandOptions& options, std::ostream& out, std::ostream& err) {
    platform::MemoryFiles files; // every write is held in memory
    return runAutomatic(options, out, err, files, true);
}

} // namespace kestrim::batch

// The runs the window starts: Start Auto Processing and Start Manual Processing, and the window as
// their caller, which words what they tell and answers what they ask.
#include "ui/main/MainWindowModel.h"

#include "core/ScopeExit.h"
#include "core/Text.h"
#include "platform/HostPath.h"
#include "run/AutoRun.h"
#include "run/ManualWalk.h"
#include "run/RunGuards.h"
#include "ui/common/WindowThreadCaller.h"
#include "ui/messages/RunMessages.h"

namespace kestrim {
namespace {

ReplaceOption replaceOptionOf(PassKind pass) {
    return pass == PassKind::Replace ? ReplaceOption::Replace : ReplaceOption::LowSrc;
}

} // namespace

// Shows what lastRun holds, so the run's record must be moved there first. An empty list opens no
// box.
void MainWindowModel::showRunFailures() {
    if (!lastRun.failures.empty())
        desktop().showMessage(runFailuresMessage(lastRun.failures));
}

// Row drops, pass starts and save names just update the window and return. Other events go to
// messageFor, which may give no text and so no box.
void MainWindowModel::tell(const RunEvent& event) {
    if (const auto* dropped = std::get_if<events::RowDropped>(&event)) {
        standard.rowDropped(dropped->slot, dropped->path);
        return;
    }
    if (const auto* started = std::get_if<events::PassStarted>(&event)) {
        processing.replaceOption = replaceOptionOf(started->pass);
        // Half is taken of the text held at this moment. slimOptions read the automatic run's
        // quality before its work started, so that value is unaffected.
        processing.qualityText =
            started->pass == PassKind::LowSrc ? halfQualityText(processing.qualityText) : "80";
        return;
    }
    if (const auto* saved = std::get_if<events::SavedAs>(&event)) {
        advanced.lblsavename.tag = saved->name;
        return;
    }
    if (const auto message = messageFor(event))
        desktop().showMessage(*message);
    const auto* refused = std::get_if<events::StartRefused>(&event);
    const bool saveBoxAtFault = std::holds_alternative<events::SaveDirRefused>(event) ||
                                (refused && (refused->reason == events::StartRefusal::SaveDirMissing ||
                                             refused->reason == events::StartRefusal::InvalidSaveDrive));
    if (saveBoxAtFault)
        setFocus("txtsavedir");
}

void MainWindowModel::progress(const RunProgress& progress) {
    // A slot or total of 0 names no entry: the one on show stays, while both progress displays are
    // still updated.
    if (progress.total > 0 && progress.slot > 0)
        showSlot(progress.slot); // the current entry, for display
    standard.showProgress(progress);
    desktop().showProgress(progress);
}

// Cancel raises stop_, which runOffThread hands to its caller object. It ends nothing by itself:
// busy_ stays set until the work returns.
void MainWindowModel::btnCancelClick() {
    if (!standard.working() || !standard.btnCancel.enabled)
        return;
    stop_ = true;
    standard.cancelClick();
}

// Clearing stop_ first keeps an earlier Cancel from ending the new work. Callers read what the
// work wrote through captured references as soon as this returns, so runLongWork must be done with
// it by then.
void MainWindowModel::runOffThread(const std::function<void(RunCaller&)>& work) {
    stop_ = false;
    standard.beginWork();
    const ScopeExit ended([this] { standard.endWork(); });
    WindowThreadCaller caller(*this, desktop(), stop_);
    desktop().runLongWork([&] { work(caller); });
}

bool MainWindowModel::startChecksPass() {
    if (!processing.compressionChosen) {
        tell(events::StartRefused{events::StartRefusal::CompressionNotChosen});
        return false;
    }
    // The chosen factor is used by the low-resolution pass alone: the replacements are made at 80.
    return !advanced.chklowsrc.checked || advanced.otherQualityAccepted();
}

SlimOptions MainWindowModel::slimOptions() const {
    SlimOptions chosen;
    chosen.lowsrc = advanced.chklowsrc.checked;
    chosen.replace = advanced.chkreplaceimage.checked;
    chosen.remove = advanced.chkremoveimages.checked;
    // The text may end in a percent sign, as "45%" does when it comes from the manual tab's
    // "Other" box.
    chosen.quality = leadingNumber(processing.qualityText);
    chosen.output = advanced.outputChoice();
    chosen.modern = modernChoices;
    chosen.workers = conversionWorkers;
    return chosen;
}

bool MainWindowModel::btnKestrimClick() {
    if (busy_ || !standard.btnKestrim.enabled)
        return false;
    manual.endWalk(); // the run takes the site's lock and the save directory for itself
    busy_ = true;
    // busy_ drops on every way out, ahead of the display steps, so their failure cannot leave the
    // window locked. They are guarded because an exception leaving a destructor would end the
    // program.
    const ScopeExit idleAgain([this] {
        busy_ = false;
        guardedStep(lastRun, "", "", [this] {
            desktop().showProgress({});
            restoreCursor(desktop());
        });
    });
    showHourglass(desktop());
    lastRun = RunRecord{};
    savingsReportFile_.clear();
    btnReport.enabled = false;
    expectSlimmedSite();
    RunReport report;
    // If runAutomatic throws, report keeps its defaults, with started false, and the guard notes
    // the failure in its record.
    const bool boxesShown = guardedStep(report.record, "", "the run stopped", [&] {
        MessageGroup boxes(messageGroups);
        const SlimOptions chosen = slimOptions();
        const std::string speed = standard.cmbSpeed.text;
        runOffThread([&](RunCaller& caller) { report = runAutomatic(site, chosen, speed, files_, caller); });
        // Ended here rather than left to the destructor, so a failure in showing the boxes is
        // caught by the guard and makes boxesShown false.
        boxes.end();
    });
    lastRun = std::move(report.record);
    savingsReportFile_ = report.savingsReport;
    btnReport.enabled = !savingsReportFile_.empty();
    offerSlimmedSite(report.started);
    // A run that was refused but reached its end with its boxes shown gets no failure box.
    if (report.started || !report.ranToEnd || !boxesShown)
        guardedStep(lastRun, "", "", [this] { showRunFailures(); });
    return report.started;
}

void MainWindowModel::btnReportClick() {
    if (btnReport.enabled && !savingsReportFile_.empty())
        desktop().openInBrowser(platform::toHostPath(savingsReportFile_));
}

// Starts a walk that outlives this call: the manual tab's Next and Save carry it on, and busy_ is
// not set for it.
void MainWindowModel::btnManualClick() {
    if (busy_ || !standard.btnManual.enabled)
        return;
    manual.endWalk();
    lastRun = RunRecord{};
    const bool ranToEnd = guardedStep(lastRun, "", "manual processing stopped", [&] {
        const MessageGroup boxes(messageGroups);
        // Leaves just the guarded step, which still counts as run to its end, so the cleanup below
        // is skipped.
        if (!manual.startChecksPass(advanced.chklowsrc.checked, advanced.chkreplaceimage.checked))
            return;
        // With both boxes checked, Replace wins. The check above ensures that LowSrc is taken only
        // when chklowsrc is checked.
        const WalkOptions walkOptions{advanced.chkreplaceimage.checked ? PassKind::Replace : PassKind::LowSrc,
                                      advanced.outputChoice(), advanced.chkremoveimages.checked, modernChoices,
                                      conversionWorkers};
        showHourglass(desktop()); // the backups and the checks of a large site take a while
        expectSlimmedSite();
        auto walk = ManualWalk::start(site, walkOptions, files_, *this, lastRun);
        if (!walk) {
            restoreCursor(desktop());
            return;
        }
        manual.begin(std::move(walk));
    });
    // A walk already handed to the tab must be ended there, which also completes its output;
    // otherwise the failures are shown from here.
    if (!ranToEnd) {
        if (manual.walking())
            manual.endWalk(); // shows the failures
        else
            showRunFailures();
        restoreCursor(desktop());
    }
}

} // namespace kestrim

/*
 * Runs the automatic processing of a site through the window model, for real or as a dry run. The
 * site is opened, the options are set on the model's controls and the button's handler is called;
 * the results are then read back from the window's state and from the message boxes the desktop
 * recorded.
 */
#include "batch/BatchDesktop.h"
#include "batch/Commands.h"
#include "batch/OpenSite.h"
#include "platform/HostPath.h"
#include "platform/MemoryWrites.h"
#include "ui/MainWindowModel.h"
#include "ui/SavingsReport.h"
#include "ui/SiteReport.h"

namespace kestrim::batch {
namespace {

// Sets the controls of the "Advanced Processing" tab as a user would click them.
void setOptions(MainWindowModel& model, const SlimOptions& options) {
    // An empty optional leaves the control as it stands after the opening.
    if (options.lowsrc)
        model.advanced.setLowSrcChecked(*options.lowsrc);
    if (options.replace)
        model.advanced.setReplaceImageChecked(*options.replace);
    if (options.remove)
        model.advanced.setRemoveImagesChecked(true);
    if (options.overwrite)
        model.advanced.setOverwriteHtmlChecked(true);
    else
        model.advanced.saveDirChange(options.saveDir.value_or(defaultSaveDirName));

    static const char* const presets[] = {"80", "70", "60", "50"};
    // The place in the table is the number of the button: "70" clicks button 1. Text that matches
    // none, such as "75" or "080", goes to the free entry instead.
    for (int i = 0; i < 4; ++i) {
        if (options.quality == presets[i]) {
            model.advanced.rbJpegClick(i);
            return;
        }
    }
    model.advanced.rbJpegClick(MainWindowModel::otherOption);
    model.advanced.txtOtherChange(options.quality);
}

constexpr const char* siteReportCaption = "Kestrim Site Busted!";

// Runs the automatic processing as slim asks; a dry run prints the figures of the savings report
// instead of the report of a site it did not compress.
int runAutomatic(const SlimOptions& options, std::ostream& out, std::ostream& err, bool dryRun) {
    BatchDesktop desktop(err, absoluteHostPath(options.open.index));
    if (dryRun)
        desktop.holdBack(siteReportCaption);
    MainWindowModel model(desktop);
    model.conversionWorkers = options.conversionWorkers;
    openSite(model, options.open);
    model.modernChoices = options.modern;
    model.modernChoices.report = options.modern.report && !dryRun; // a dry run writes no report
    if (!model.window.btnKestrim.enabled)
        return exitStopped;
    setOptions(model, options);
    const bool ranToEnd = model.btnKestrimClick();
    // The recorded box is the sign that the run got as far as its report; without it no figures
    // are printed.
    if (dryRun && desktop.lastMessage(siteReportCaption))
        out << savingsFiguresText(savingsFigures(model.window, outputSiteBytes(model.window)));
    // The box has already gone to `err` as one line; this prints its text with the line breaks
    // kept.
    if (auto report = desktop.lastMessage(siteReportCaption); report && !dryRun)
        out << *report;
    if (!ranToEnd)
        return exitStopped;
    for (const RunFailure& failure : model.window.runFailures)
        err << "kestrim-batch: failed: " << runFailureLine(failure) << '\n';
    return model.window.runFailures.empty() ? exitDone : exitFailures;
}

} // namespace

int runSlim(const SlimOptions& options, std::ostream& out, std::ostream& err) {
    return runAutomatic(options, out, err, false);
}

int runEstimate(const SlimOptions& options, std::ostream& out, std::ostream& err) {
    // Has to be a named local: a temporary would be destroyed before runAutomatic starts.
    const platform::MemoryWrites dryRun;
    return runAutomatic(options, out, err, true);
}

} // namespace kestrim::batch

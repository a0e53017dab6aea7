#include "batch/BatchDesktop.h"
#include "batch/Commands.h"
#include "batch/OpenSite.h"
#include "ui/MainWindowModel.h"

namespace kestrim::batch {
namespace {

// Sets the controls of the "Advanced Processing" tab as a user would click them.
void setOptions(MainWindowModel& model, const SlimOptions& options) {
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
    for (int i = 0; i < 4; ++i) {
        if (options.quality == presets[i]) {
            model.advanced.rbJpegClick(i);
            return;
        }
    }
    model.advanced.rbJpegClick(MainWindowModel::otherOption);
    model.advanced.txtOtherChange(options.quality);
}

} // namespace

int runSlim(const SlimOptions& options, std::ostream& out, std::ostream& err) {
    BatchDesktop desktop(err, absoluteHostPath(options.open.index));
    MainWindowModel model(desktop);
    model.conversionWorkers = options.conversionWorkers;
    openSite(model, options.open);
    if (!model.window.btnKestrim.enabled)
        return exitStopped;
    setOptions(model, options);
    const bool ranToEnd = model.btnKestrimClick();
    if (auto report = desktop.lastMessage("Kestrim Site Busted!"))
        out << *report;
    if (!ranToEnd)
        return exitStopped;
    for (const RunFailure& failure : model.window.runFailures)
        err << "kestrim-batch: failed: " << runFailureLine(failure) << '\n';
    return model.window.runFailures.empty() ? exitDone : exitFailures;
}

} // namespace kestrim::batch

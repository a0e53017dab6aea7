/*
 * Opens a site through the window model and prints the list, size and time that the model's
 * controls then hold.
 */
#include "batch/BatchDesktop.h"
#include "batch/Commands.h"
#include "batch/OpenSite.h"
#include "ui/MainWindowModel.h"

namespace kestrim::batch {

int runList(const OpenOptions& options, std::ostream& out, std::ostream& err) {
    BatchDesktop desktop(err, absoluteHostPath(options.index));
    MainWindowModel model(desktop);
    openSite(model, options);
    const ListBox& list = model.window.lstImages;
    // `selected` runs parallel to `lines`; a selected line gets the '*', the others a blank.
    for (std::size_t i = 0; i < list.lines.size(); ++i)
        out << (list.selected[i] ? '*' : ' ') << '\t' << list.lines[i].str() << '\n';
    out << "Size of Site: " << model.window.lblSize.caption << '\n';
    out << "Time: " << model.window.lbldowntime.caption << '\n';
    return exitDone;
}

} // namespace kestrim::batch

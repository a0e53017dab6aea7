/*
 * Carries the ticks between the settings, the boxes and the choices of the next run, with OK and
 * Cancel closing the window through the same method.
 */
#include "ui/modern/ModernChoicesWindowModel.h"

#include "ui/modern/ModernSettings.h"

namespace kestrim {

void ModernChoicesWindowModel::open() {
    const ModernChoices stored = readModernChoices();
    chkProgressive.checked = stored.progressive;
    chkLazy.checked = stored.lazy;
    chkFit.checked = stored.fit;
    chkGuard.checked = stored.guard;
    chkReport.checked = stored.report;
    chkWebp.checked = stored.webp;
    chkAvif.checked = stored.avif;
    open_ = true;
    desktop_.showWindow(*this, WindowMode::Modal);
}

// The values go in by position, so their order must match the fields of ModernChoices; a swap
// would still compile.
ModernChoices ModernChoicesWindowModel::boxes() const {
    return {chkProgressive.checked, chkLazy.checked, chkFit.checked, chkGuard.checked,
            chkReport.checked,      chkWebp.checked, chkAvif.checked};
}

void ModernChoicesWindowModel::okClick() {
    writeModernChoices(boxes());
    applied_ = boxes();
    cancelClick();
}

void ModernChoicesWindowModel::cancelClick() {
    // Makes a second close do nothing, so the desktop is told once for each opening.
    if (!open_)
        return;
    open_ = false;
    desktop_.closeWindow(*this);
}

} // namespace kestrim

/*
 * Handles the main window's own actions: loading, the toolbar, opening an index page, clearing,
 * focus changes and leaving the program. The handlers work on one shared window and site state,
 * which the tabs use too. Opening and clearing do nothing while a run is busy, and both end a
 * manual walk before they change the site. Leaving closes the secondary windows and then sets
 * closed_.
 */
#include "ui/MainWindowModel.h"

#include "core/AppPaths.h"
#include "core/Settings.h"
#include "ui/Help.h"
#include "scan/ListingEvents.h"
#include "scan/OpenIndex.h"

namespace kestrim {

// Members are built in the order the class declares them: messageGroups must exist before window,
// which takes it, and window before standard.
MainWindowModel::MainWindowModel(Desktop& desktop)
    : messageGroups(desktop), window(messageGroups),
      SSTab1({"Standard Processing", "Advanced Processing", "Manual Processing"}, [this] { tabClick(); }),
      standard(window), advanced(*this), manual(*this), credits(desktop) {}

void MainWindowModel::load() {
    const std::string saveDir = readSetting("General", "SaveDir");
    // A first start, with nothing stored, shows the default name; it is written to the settings
    // only if the box still holds it in saveAndExit.
    window.txtsavedir.text = saveDir.empty() ? defaultSaveDirName : saveDir;
    window.txtmarksize.selectAll();
    SSTab1.setVisible(tabAdvanced, false);
    SSTab1.setVisible(tabManual, false);
    SSTab1.setVisible(tabAdvanced, true);
    site().outsideImages.clear();
    window.lbldowntime.caption.clear();
    window.lblSize.caption.clear();
    site().whatToBust = readSetting("General", "WhatToBust");
    modernChoices = readModernChoices();
    window.cmbSpeed.items = {"14.4", "28.8", "33.6", "57.6", "128", "256"};
    standard.speedClick("28.8");
    animation.Timer1.enabled = true;
}

void MainWindowModel::toolbarClick(int position) {
    // Positions count from 1, in the order of Toolbar1; other numbers do nothing.
    switch (position) {
    case 1:
        openIndexFileClick();
        break;
    case 2:
        options.show();
        break;
    case 3:
        openHelpContents(desktop(), appPaths().helpPath);
        break;
    case 4:
        saveAndExit();
        break;
    default:
        break;
    }
}

void MainWindowModel::saveAndExit() {
    if (closed_)
        return;
    manual.endWalk();
    // An emptied box leaves the stored directory as it was.
    if (!window.txtsavedir.text.empty())
        writeSetting("General", "SaveDir", window.txtsavedir.text);
    exitProgram();
}

void MainWindowModel::exitProgram() {
    // The view closes the main window when it sees the model closed.
    credits.close();
    options.close();
    chooser.close();
    closed_ = true;
}

void MainWindowModel::tabClick() {
    fillEmptySaveDir();
}

void MainWindowModel::fillEmptySaveDir() {
    // Text in the box wins, then the stored setting, then the default name.
    if (!window.txtsavedir.text.empty())
        return;
    window.txtsavedir.text = readSetting("General", "SaveDir");
    if (window.txtsavedir.text.empty())
        window.txtsavedir.text = defaultSaveDirName;
}

void MainWindowModel::clearClick() {
    if (busy_)
        return;
    manual.endWalk();
    window.txtmarksize.selectAll();
    SSTab1.setVisible(tabAdvanced, false);
    SSTab1.setVisible(tabManual, false);
    site().outsideImages.clear();
    site().clearPages();
    site().clearResources();
    window.lstImages.clear();
    window.lbldowntime.caption.clear();
    window.lblSize.caption.clear();
    // Only the advanced tab comes back; the manual one stays hidden, as after load.
    SSTab1.setVisible(tabAdvanced, true);
    site().replaceOption = "replace";
    site().qualityText = "80";
    site().whatToBust = readSetting("General", "WhatToBust");
    // Nothing is left to process until the next Open.
    window.btnKestrim.enabled = false;
    window.btnManual.enabled = false;
}

void MainWindowModel::openIndexFileClick() {
    // The toolbar takes no focus, so the mark box may not have been checked on leaving it.
    if (busy_ || !scan::markSizeAccepted(window))
        return;
    manual.endWalk();
    // The options are reset only when openIndexFile reports success; otherwise the present choices
    // stay.
    if (scan::openIndexFile(window))
        afterOpening();
}

void MainWindowModel::openPathClick(const std::string& hostPath) {
    if (busy_ || !scan::markSizeAccepted(window))
        return;
    manual.endWalk();
    scan::openIndexPath(window, hostPath);
    afterOpening();
}

void MainWindowModel::afterOpening() {
    advanced.rbJpegClick(0);
    manual.rbcompressClick(0);
    // Set after the two clicks, so these values stand whatever those handlers left in the site.
    site().replaceOption = "replace";
    site().qualityText = "80";
    // showManualImage starts each image at this option.
    site().qualityIndex = 0;
    site().compressionChosen = true;
}

void MainWindowModel::setFocus(const std::string& control) {
    if (control == focus_)
        return;
    const std::string previous = focus_;
    // Moved before the lost-focus handler runs, so a handler that calls setFocus itself has the
    // last word on where the focus ends.
    focus_ = control;
    if (previous == "txtsavedir")
        advanced.saveDirLostFocus();
    else if (previous == "txtmarksize")
        standard.markSizeLostFocus();
}

void MainWindowModel::logoMouseUp(MouseButton button, KeyModifiers modifiers) {
    // Ctrl must be the only modifier held with the right button.
    if (button != MouseButton::Right || !modifiers.ctrl || modifiers.shift || modifiers.alt)
        return;
    // If the credits are already open, they are just shown again.
    if (!credits.isOpen())
        credits.open();
    desktop().showWindow(credits, WindowMode::Modeless);
}

} // namespace kestrim

/*
 * Wires the main window's tabs and secondary windows together through shared state and callbacks,
 * and handles loading, the toolbar, clearing, focus and exit. Handlers change site and processing,
 * call into the tabs and send their boxes through messageGroups. A change of tab, even one caused
 * by hiding a tab, runs tabClick, which refills an empty save directory box. While busy_ is set,
 * Clear and Restore do nothing. expectSlimmedSite belongs before a run and offerSlimmedSite after
 * it, since the first sets the path that the second looks for.
 */
#include "ui/main/MainWindowModel.h"

#include "core/Paths.h"
#include "platform/AppPaths.h"
#include "platform/HostPath.h"
#include "platform/Settings.h"
#include "rewrite/Placement.h"
#include "ui/main/RecentSites.h"
#include "ui/help/Help.h"
#include "ui/modern/ModernSettings.h"

namespace kestrim {

// The callbacks capture this and name members built later, as the one given to advanced names
// chooser, so they must not be called during construction. Members are built in the order the
// class declares them, whatever the order here. credits is given the real desktop, so its own
// calls bypass the message groups.
MainWindowModel::MainWindowModel(Desktop& shown, platform::Files& files)
    : messageGroups(shown),
      SSTab1({"Standard Processing", "Advanced Processing", "Manual Processing"}, [this] { tabClick(); }),
      standard({messageGroups, files, site, *this}),
      advanced({messageGroups, processing, SSTab1, [this](const std::string& control) { setFocus(control); },
                [this] { chooser.open(ChooserMode::SaveDirectory); }}),
      manual({messageGroups, files, site, processing, lastRun, *this, SSTab1,
              [this](const std::string& control) { setFocus(control); },
              [this](std::size_t slot) { showSlot(slot); },
              [this](const std::string& name) { advanced.lblsavename.tag = name; },
              [this] { return advanced.txtOther.text; }, [this] { showStandardTabKeepingSaveBox(); },
              [this] { return modernChoices; }, [this] { offerSlimmedSite(true); }}),
      options({messageGroups, [this] { modern.open(); }, [this] { chooser.open(ChooserMode::OpenDirectory); },
               [this](CrawlScope scope) { processing.whatToBust = scope; }}),
      chooser({messageGroups, [this] { return options.defaultDirectory(); },
               [this] { return advanced.txtsavedir.text; },
               [this](const std::string& path) { advanced.saveDirChange(path); },
               [this] { SSTab1.select(tabAdvanced); },
               [this](const std::string& path) {
                   // With the Options window closed meanwhile there is no box to receive the path: it
                   // goes nowhere, and nothing is stored.
                   if (options.isOpen())
                       options.defaultDirChange(path);
               }}),
      credits(shown), modern(messageGroups, modernChoices),
      restore({messageGroups, files, [this] { return toolbarEnabled(5) ? site.indexFile : std::string(); },
               [this] {
                   // Tested before the walk is ended, so that a refusal leaves the walk as it was.
                   if (busy_)
                       return false;
                   // The walk holds the site's lock, and its pages are listed as its end leaves them.
                   manual.endWalk();
                   return true;
               },
               [this] { openPathClick(platform::toHostPath(site.indexFile)); }}),
      files_(files) {}

void MainWindowModel::load() {
    const std::string saveDir = platform::readSetting("General", "SaveDir");
    advanced.txtsavedir.text = saveDir.empty() ? defaultSaveDirName : saveDir;
    standard.txtmarksize.selectAll();
    SSTab1.setVisible(tabAdvanced, false);
    SSTab1.setVisible(tabManual, false);
    SSTab1.setVisible(tabAdvanced, true);
    site.outsideImages.clear();
    standard.lbldowntime.caption.clear();
    standard.lblSize.caption.clear();
    processing.whatToBust = crawlScopeOf(platform::readSetting("General", "WhatToBust"));
    modernChoices = readModernChoices();
    standard.cmbSpeed.items = {"14.4", "28.8", "33.6", "57.6", "128", "256"};
    standard.speedClick("28.8");
    animation.Timer1.enabled = true;
    refreshRecentSites();
}

void MainWindowModel::toolbarClick(int position) {
    switch (position) {
    case 1:
        openIndexFileClick();
        break;
    case 2:
        options.show();
        break;
    case 3:
        openHelpContents(desktop(), platform::appPaths().helpPath);
        break;
    case 4:
        saveAndExit();
        break;
    case 5:
        // The condition is tested here as well, so that a click counts for nothing without an open
        // site, whatever the view shows.
        if (toolbarEnabled(5) && !busy_)
            restore.open();
        break;
    default:
        break;
    }
}

bool MainWindowModel::toolbarEnabled(int position) const {
    return position != 5 || (site.siteLoaded && !site.indexFile.empty());
}

void MainWindowModel::saveAndExit() {
    if (closed_)
        return;
    manual.endWalk();
    // The box is empty after overwriting the originals was chosen; storing that would wipe the
    // directory kept from before.
    if (!advanced.txtsavedir.text.empty())
        platform::writeSetting("General", "SaveDir", advanced.txtsavedir.text);
    exitProgram();
}

void MainWindowModel::exitProgram() {
    // The view closes the main window when it sees the model closed.
    credits.close();
    options.close();
    restore.cancelClick();
    chooser.close();
    // Set last, so that a view acting on it finds the secondary windows already dealt with.
    closed_ = true;
}

void MainWindowModel::tabClick() {
    fillEmptySaveDir();
}

void MainWindowModel::fillEmptySaveDir() {
    TextBox& box = advanced.txtsavedir;
    if (!box.text.empty())
        return;
    // The stored directory comes first, the default name only when none is stored.
    box.text = platform::readSetting("General", "SaveDir");
    if (box.text.empty())
        box.text = defaultSaveDirName;
}

void MainWindowModel::showStandardTabKeepingSaveBox() {
    // Selecting a tab runs tabClick, which fills an empty box. With the box empty and "out"
    // stored, the change of tab would leave "out" in it, so the text is put back afterwards.
    const std::string box = advanced.txtsavedir.text;
    SSTab1.select(tabStandard);
    advanced.txtsavedir.text = box;
}

void MainWindowModel::clearClick() {
    if (busy_)
        return;
    // The walk has to end while the site's pages are still there; clearPages below removes them.
    manual.endWalk();
    standard.txtmarksize.selectAll();
    // Hiding both tabs moves the selection to the Standard tab if either was selected. Advanced is
    // then shown again without being selected, and Manual stays hidden.
    SSTab1.setVisible(tabAdvanced, false);
    SSTab1.setVisible(tabManual, false);
    site.outsideImages.clear();
    site.clearPages();
    site.clearResources();
    standard.clearListing();
    SSTab1.setVisible(tabAdvanced, true);
    processing.replaceOption = ReplaceOption::Replace;
    processing.qualityText = "80";
    processing.whatToBust = crawlScopeOf(platform::readSetting("General", "WhatToBust"));
    // Nothing is left to process until the next Open.
    standard.btnKestrim.enabled = false;
    standard.btnManual.enabled = false;
}

void MainWindowModel::setFocus(const std::string& control) {
    if (control == focus_)
        return;
    const std::string previous = focus_;
    // Changed before the lost-focus handler runs, so that a setFocus called from within it does
    // not run the same handler again.
    focus_ = control;
    if (previous == "txtsavedir")
        advanced.saveDirLostFocus();
    else if (previous == "txtmarksize")
        standard.markSizeLostFocus();
}

void MainWindowModel::logoMouseUp(MouseButton button, KeyModifiers modifiers) {
    // Takes the right button with Ctrl and no other modifier.
    if (button != MouseButton::Right || !modifiers.ctrl || modifiers.shift || modifiers.alt)
        return;
    // An open window keeps its animation going instead of starting afresh; it is passed to
    // showWindow either way.
    if (!credits.isOpen())
        credits.open();
    desktop().showWindow(credits, WindowMode::Modeless);
}

void MainWindowModel::expectSlimmedSite() {
    // Worked out from the save directory and the overwrite box as they stand before the run, so
    // that changing them later does not alter which page the button opens.
    slimmedIndexPage_ = outputPagePath(outputPlacement(advanced.outputChoice(), site.indexDir), {}, site.indexFile);
    btnViewSite.enabled = false;
}

void MainWindowModel::offerSlimmedSite(bool wroteOutput) {
    // Output alone is not enough: the run may have written other pages but not the index page, so
    // the file itself is looked for.
    btnViewSite.enabled = wroteOutput && !slimmedIndexPage_.empty() && fileExists(files_, slimmedIndexPage_);
}

void MainWindowModel::btnViewSiteClick() {
    // The path is already set while a run is still to finish, so the button's state decides, not
    // the path.
    if (btnViewSite.enabled)
        desktop().openInBrowser(platform::toHostPath(slimmedIndexPage_));
}

void MainWindowModel::showSlot(std::size_t slot) {
    // Slot 3 is written as "3" to both tags at once, which keeps them in agreement.
    lbliIndex.tag = standard.lstImages.tag = std::to_string(slot);
}

} // namespace kestrim

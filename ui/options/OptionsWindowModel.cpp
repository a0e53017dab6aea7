// The Options window: opening from the settings, its choices, and OK storing them in order.
#include "ui/options/OptionsWindowModel.h"

#include "platform/Settings.h"
#include "ui/chooser/DirectoryConflicts.h"

namespace kestrim {

// The settings are loaded only into a closed window, so asking for an open one again keeps the
// edits not yet stored.
void OptionsWindowModel::show() {
    if (!open_)
        load();
    links_.desktop.showWindow(*this, WindowMode::Modeless);
}

void OptionsWindowModel::load() {
    open_ = true;
    // Cleared directly and not through setFocus, which could run the check of the directory box.
    focus_.clear();
    chkSplash.checked = platform::readSetting("Animations", "Splash") == "on";
    chkMain.checked = platform::readSetting("Animations", "Main") == "on";
    const bool lastDir = platform::readSetting("General", "OpenOption") == "last";
    optUseLastDir.selected = lastDir;
    optUseDefault.selected = !lastDir;
    // A fresh box drops the text of an earlier opening, which would otherwise remain when the last
    // used directory is chosen.
    txtDefaultdir = TextBox{};
    if (!lastDir)
        txtDefaultdir.text = platform::readSetting("General", "HTMLDir");
    openedWithoutDefaultDir_ = !lastDir && txtDefaultdir.text.empty();
    enableDefaultDir(!lastDir);
    // Anything but exactly "All" selects the single page.
    optAll.selected = platform::readSetting("General", "WhatToBust") == "All";
    optSelectedOnly.selected = !optAll.selected;
}

void OptionsWindowModel::close() {
    if (!open_)
        return;
    open_ = false;
    focus_.clear();
    links_.desktop.closeWindow(*this);
}

// The new focus is recorded before the check runs, because the check can open a message and the
// directory chooser. A nested call for the same control then returns at once instead of checking
// again.
void OptionsWindowModel::setFocus(const std::string& control) {
    if (control == focus_)
        return;
    const std::string previous = focus_;
    focus_ = control;
    if (open_ && previous == "txtDefaultdir")
        defaultDirLostFocus();
}

void OptionsWindowModel::enableDefaultDir(bool enabled) {
    lblDefaultdir.enabled = enabled;
    txtDefaultdir.enabled = enabled;
    picGetdir.enabled = enabled;
}

void OptionsWindowModel::btnModernClick() { links_.openModernChoices(); }

void OptionsWindowModel::optAllClick() {
    optAll.selected = true;
    optSelectedOnly.selected = false;
}

void OptionsWindowModel::optSelectedOnlyClick() {
    optSelectedOnly.selected = true;
    optAll.selected = false;
}

// Disables the directory box but keeps its text, so switching back brings it up again.
void OptionsWindowModel::optUseLastDirClick() {
    optUseLastDir.selected = true;
    optUseDefault.selected = false;
    enableDefaultDir(false);
}

void OptionsWindowModel::optUseDefaultClick() {
    optUseDefault.selected = true;
    optUseLastDir.selected = false;
    enableDefaultDir(true);
}

// When the box names the save directory, the user is told of the conflict and then taken straight
// to the chooser.
void OptionsWindowModel::defaultDirLostFocus() {
    if (!sameDirectory(txtDefaultdir.text, platform::readSetting("General", "SaveDir")))
        return;
    showConflict(links_.desktop, DirectoryConflict::DefaultBoxLeft);
    picGetdirClick();
}

void OptionsWindowModel::picGetdirClick() { links_.chooseOpenDirectory(); }

void OptionsWindowModel::okClick() {
    // Every check comes before the first store: a window that stays open has changed nothing, so
    // that Cancel still forgets every change. With "Open in last used Directory" the box is not
    // stored, so it can neither clash nor be missing.
    if (optUseDefault.selected && sameDirectory(txtDefaultdir.text, platform::readSetting("General", "SaveDir"))) {
        showConflict(links_.desktop, DirectoryConflict::OptionsOk);
        return;
    }
    // An emptied box is refused, and so is an empty one after a switch from the last used
    // directory. It passes only if the window opened with the default directory selected and none
    // stored.
    if (optUseDefault.selected && txtDefaultdir.text.empty() && !openedWithoutDefaultDir_) {
        links_.desktop.messageBox("Please enter a default directory", "");
        setFocus("txtDefaultdir");
        return;
    }
    platform::writeSetting("Animations", "Splash", chkSplash.checked ? "on" : "off");
    platform::writeSetting("Animations", "Main", chkMain.checked ? "on" : "off");
    storeOpenDirectory();
    platform::writeSetting("General", "WhatToBust", optAll.selected ? "All" : "Selected Only");
    // Called after the setting is written, so a receiver that reads the setting finds the new
    // scope.
    links_.scopeChosen(optAll.selected ? CrawlScope::WholeSite : CrawlScope::IndexPage);
    close();
}

// Choosing the last used directory also clears the stored default, so a later switch back starts
// with an empty box.
void OptionsWindowModel::storeOpenDirectory() {
    if (optUseLastDir.selected) {
        platform::writeSetting("General", "OpenOption", "last");
        platform::writeSetting("General", "HTMLDir", "");
        return;
    }
    platform::writeSetting("General", "OpenOption", "default");
    // An empty box left as the window opened it: the open dialog starts in its own default directory.
    if (!txtDefaultdir.text.empty())
        platform::writeSetting("General", "HTMLDir", txtDefaultdir.text);
}

// While the window is open this is the unsaved text of the box. When it is closed, the same rule
// as in load applies, with an empty result for the last used directory.
std::string OptionsWindowModel::defaultDirectory() const {
    if (open_)
        return txtDefaultdir.text;
    return platform::readSetting("General", "OpenOption") == "last" ? std::string() : platform::readSetting("General", "HTMLDir");
}

} // namespace kestrim

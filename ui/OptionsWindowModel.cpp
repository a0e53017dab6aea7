// The Options window: opening from the settings, its choices, and OK storing them in order.
#include "ui/OptionsWindowModel.h"

#include "core/Settings.h"
#include "ui/DirectoryConflicts.h"
#include "ui/MainWindowModel.h"

namespace kestrim {

void OptionsWindowModel::show() {
    if (!open_)
        load();
    main_.desktop().showWindow(*this, WindowMode::Modeless);
}

void OptionsWindowModel::load() {
    open_ = true;
    focus_.clear();
    chkSplash.checked = readSetting("Animations", "Splash") == "on";
    chkMain.checked = readSetting("Animations", "Main") == "on";
    const bool lastDir = readSetting("General", "OpenOption") == "last";
    optUseLastDir.selected = lastDir;
    optUseDefault.selected = !lastDir;
    txtDefaultdir = TextBox{};
    if (!lastDir)
        txtDefaultdir.text = readSetting("General", "HTMLDir");
    openedWithoutDefaultDir_ = !lastDir && txtDefaultdir.text.empty();
    enableDefaultDir(!lastDir);
    optAll.selected = readSetting("General", "WhatToBust") == "All";
    optSelectedOnly.selected = !optAll.selected;
}

void OptionsWindowModel::close() {
    if (!open_)
        return;
    open_ = false;
    focus_.clear();
    main_.desktop().closeWindow(*this);
}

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

void OptionsWindowModel::btnModernClick() { main_.modern.open(); }

void OptionsWindowModel::optAllClick() {
    optAll.selected = true;
    optSelectedOnly.selected = false;
}

void OptionsWindowModel::optSelectedOnlyClick() {
    optSelectedOnly.selected = true;
    optAll.selected = false;
}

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

void OptionsWindowModel::defaultDirLostFocus() {
    if (!sameDirectory(txtDefaultdir.text, readSetting("General", "SaveDir")))
        return;
    showConflict(main_.desktop(), DirectoryConflict::DefaultBoxLeft);
    picGetdirClick();
}

void OptionsWindowModel::picGetdirClick() {
    main_.chooser.open("option");
}

void OptionsWindowModel::okClick() {
    // Every check comes before the first store: a window that stays open has changed nothing, so
    // that Cancel still forgets every change. With "Open in last used Directory" the box is not
    // stored, so it can neither clash nor be missing.
    if (optUseDefault.selected && sameDirectory(txtDefaultdir.text, readSetting("General", "SaveDir"))) {
        showConflict(main_.desktop(), DirectoryConflict::OptionsOk);
        return;
    }
    if (optUseDefault.selected && txtDefaultdir.text.empty() && !openedWithoutDefaultDir_) {
        main_.desktop().messageBox("Please enter a default directory", "");
        setFocus("txtDefaultdir");
        return;
    }
    writeSetting("Animations", "Splash", chkSplash.checked ? "on" : "off");
    writeSetting("Animations", "Main", chkMain.checked ? "on" : "off");
    storeOpenDirectory();
    const std::string scope = optAll.selected ? "All" : "Selected Only";
    writeSetting("General", "WhatToBust", scope);
    main_.site().whatToBust = scope;
    close();
}

void OptionsWindowModel::storeOpenDirectory() {
    if (optUseLastDir.selected) {
        writeSetting("General", "OpenOption", "last");
        writeSetting("General", "HTMLDir", "");
        return;
    }
    writeSetting("General", "OpenOption", "default");
    // An empty box left as the window opened it: the open dialog starts in its own default directory.
    if (!txtDefaultdir.text.empty())
        writeSetting("General", "HTMLDir", txtDefaultdir.text);
}

std::string OptionsWindowModel::defaultDirectory() const {
    if (open_)
        return txtDefaultdir.text;
    return readSetting("General", "OpenOption") == "last" ? std::string() : readSetting("General", "HTMLDir");
}

} // namespace kestrim

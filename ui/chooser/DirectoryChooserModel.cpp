// The directory chooser: its lists, and the checks that keep the open and save directories apart.
#include "ui/chooser/DirectoryChooserModel.h"

#include "platform/DirectoryList.h"
#include "platform/DiskFiles.h"
#include "platform/HostPath.h"
#include "platform/Settings.h"
#include "ui/chooser/DirectoryConflicts.h"

namespace kestrim {
namespace {

// The root of a system path's drive ("C:\"); the path itself when it names no drive.
std::string driveRootOf(const std::string& systemPath) {
    if (systemPath.size() >= 2 && systemPath[1] == ':')
        return systemPath.substr(0, 2) + '\\';
    return systemPath;
}

// The directories from the drive's root down to the path itself, system form.
std::vector<std::string> ancestorsOf(const std::string& systemPath) {
    const std::string root = driveRootOf(systemPath);
    std::vector<std::string> chain{root};
    // With C:\sites\old the root takes the first 3 characters, and the loop then adds C:\sites and
    // C:\sites\old. A path without a drive is its own root, so the loop never runs and the chain
    // holds that path alone.
    for (std::size_t at = root.size(); at < systemPath.size();) {
        std::size_t next = systemPath.find('\\', at);
        if (next == std::string::npos)
            next = systemPath.size();
        // A doubled separator gives an empty name between two positions, which adds no entry of
        // its own.
        if (next > at)
            chain.push_back(systemPath.substr(0, next));
        at = next + 1;
    }
    return chain;
}

std::string childPath(const std::string& systemDirectory, const std::string& name) {
    return systemDirectory.back() == '\\' ? systemDirectory + name : systemDirectory + '\\' + name;
}

} // namespace

// The lists are filled only when the chooser was closed. Calling this on an open chooser changes
// just the mode and caption, so a directory already reached can then be confirmed for the other
// purpose.
void DirectoryChooserModel::open(ChooserMode mode) {
    if (!open_) {
        open_ = true;
        chosenPath.clear();
        Drive1.drives.clear();
        for (const std::string& root : platform::driveRoots())
            Drive1.drives.push_back(platform::toHostPath(root));
        const std::string current = platform::currentDirectory();
        Drive1.drive = platform::toHostPath(driveRootOf(current));
        // Emptied first, because moveTo leaves the list untouched when it fails and an earlier
        // opening's directories would otherwise still show.
        Dir1 = DirectoryList{};
        // Goes through moveTo and not dirChange, so chosenPath stays empty and no conflict is
        // checked until the user moves.
        moveTo(platform::toHostPath(current));
    }
    caption = mode == ChooserMode::SaveDirectory ? "Select Save Directory" : "Select Default HTML Directory";
    chooserMode = mode;
    links_.desktop.showWindow(*this, WindowMode::Modeless);
}

void DirectoryChooserModel::close() {
    if (!open_)
        return;
    // Cleared before the view closes, so that a handler called during the closing returns at once.
    open_ = false;
    links_.desktop.closeWindow(*this);
}

// Tests the path before it changes anything: on false, Dir1 still describes the directory it stood
// in.
bool DirectoryChooserModel::moveTo(const std::string& path) {
    const std::string system = platform::toSystemPath(path);
    if (path.empty() || !platform::DiskFiles().isDirectory(system))
        return false;
    Dir1.path = platform::toHostPath(system);
    Dir1.ancestors.clear();
    for (const std::string& above : ancestorsOf(system))
        Dir1.ancestors.push_back(platform::toHostPath(above));
    Dir1.children.clear();
    for (const std::string& name : platform::subdirectoryNames(system))
        Dir1.children.push_back(platform::toHostPath(childPath(system, name)));
    return true;
}

void DirectoryChooserModel::driveChange(const std::string& drive) {
    if (!open_ || drive == Drive1.drive)
        return;
    Drive1.drive = drive;
    chosenPath = drive;
    // A drive that cannot be read leaves the directory list where it was.
    dirChange(drive);
}

void DirectoryChooserModel::dirChange(const std::string& path) {
    // moveTo comes last because it is the test that changes the lists; the first two leave them
    // alone.
    if (!open_ || path == Dir1.path || !moveTo(path))
        return;
    chosenPath = Dir1.path;
    warnOnConflict();
}

// Only warns: the directory stays chosen, and okClick makes the check that refuses it. This one
// compares with what the windows hold now, okClick with the stored settings.
void DirectoryChooserModel::warnOnConflict() {
    if (chooserMode == ChooserMode::SaveDirectory) {
        if (sameDirectory(chosenPath, links_.openDirectory()))
            showConflict(links_.desktop, DirectoryConflict::ChooserSaveBrowsed);
    } else if (sameDirectory(chosenPath, links_.saveDirText())) {
        showConflict(links_.desktop, DirectoryConflict::ChooserOpenBrowsed);
    }
}

void DirectoryChooserModel::okClick() {
    if (!open_)
        return;
    const std::string htmlDir = platform::readSetting("General", "HTMLDir");
    const std::string saveDir = platform::readSetting("General", "SaveDir");
    if (chooserMode == ChooserMode::SaveDirectory) {
        // An empty chosenPath never counts as a conflict, so OK without a move gets through to the
        // "No new path selected" message. A real conflict returns with the chooser still open for
        // another choice.
        if (sameDirectory(chosenPath, htmlDir)) {
            showConflict(links_.desktop, DirectoryConflict::ChooserSaveOk);
            return;
        }
        okSaveDirectory();
    } else {
        if (sameDirectory(chosenPath, saveDir)) {
            showConflict(links_.desktop, DirectoryConflict::ChooserOpenOk);
            return;
        }
        okOpenDirectory();
    }
    close();
}

void DirectoryChooserModel::okSaveDirectory() {
    if (!chosenPath.empty()) {
        platform::writeSetting("General", "SaveDir", chosenPath);
        links_.saveDirChosen(chosenPath);
    } else {
        links_.desktop.messageBox("No new path selected.  No update made", "No Update");
    }
    // Runs whether or not a path was stored.
    links_.showAdvancedTab();
}

void DirectoryChooserModel::okOpenDirectory() {
    if (chosenPath.empty()) {
        links_.desktop.messageBox("No new path selected.  No update made", "No Update Performed");
        return;
    }
    // Unlike the save directory, the path is not written to the settings here, only handed on.
    links_.openDirectoryChosen(chosenPath);
}

void DirectoryChooserModel::cancelClick() {
    if (!open_)
        return;
    close();
    if (chooserMode == ChooserMode::SaveDirectory)
        links_.showAdvancedTab();
    // Checked in both modes, after the chooser has closed; the message does not reopen it.
    if (sameDirectory(links_.saveDirText(), platform::readSetting("General", "HTMLDir")))
        showConflict(links_.desktop, DirectoryConflict::ChooserCancel);
}

} // namespace kestrim

#pragma once
#include "ui/common/Controls.h"
#include "ui/common/Desktop.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrim {

// The drive list: the drives' roots in host form and the one shown.
struct DriveList {
    std::vector<std::string> drives;
    std::string drive;
};

// The directory list: the directory it stands in and, for showing, the directories above it (from
// the root down, itself last) and those directly inside it. Full paths in host form.
struct DirectoryList {
    std::string path;
    std::vector<std::string> ancestors;
    std::vector<std::string> children;
};

// What the chooser picks: the directory the slimmed site is saved to, or the default directory
// from which index files are opened.
enum class ChooserMode { SaveDirectory, OpenDirectory };

// The directory chooser: picks the save directory or the default open directory. Modeless and
// topmost; checks on every directory reached and on OK that the two directories stay apart.
class DirectoryChooserModel : public WindowModel {
  public:
    // What the chooser knows of the windows it serves.
    struct Links {
        Desktop& desktop;
        std::function<std::string()> openDirectory; // the Options window's default directory
        std::function<std::string()> saveDirText;   // the main window's save box
        std::function<void(const std::string&)> saveDirChosen;
        std::function<void()> showAdvancedTab;
        std::function<void(const std::string&)> openDirectoryChosen;
    };
    explicit DirectoryChooserModel(Links links) : links_(std::move(links)) {}

    std::string_view formName() const override { return "frmSelectdir"; }

    std::string caption = "Select Default HTML Directory";
    ChooserMode chooserMode = ChooserMode::OpenDirectory;
    // The directory last reached in the lists, host form; empty until the lists change.
    std::string chosenPath;
    DirectoryList Dir1;
    DriveList Drive1;
    Button btnCancel{.caption = "Cancel"};
    Button btnSelectdon{.caption = "OK"};

    bool isOpen() const { return open_; }
    // openDirectoryChooser: a closed chooser starts afresh at the process's current directory; an
    // open one keeps its lists and chosenPath. Either takes the caption and mode for `mode` and
    // is shown.
    void open(ChooserMode mode);
    void close();

    // The user picks a drive: the directory list moves to its root when the drive can be read.
    void driveChange(const std::string& drive);
    // The user opens a directory (host form): the list moves there when it is one.
    void dirChange(const std::string& path);
    void okClick();
    void cancelClick();

  private:
    // Moves the directory list; false when the path is no directory that can be shown.
    bool moveTo(const std::string& path);
    void warnOnConflict();
    void okSaveDirectory();
    void okOpenDirectory();

    Links links_;
    bool open_ = false;
};

} // namespace kestrim

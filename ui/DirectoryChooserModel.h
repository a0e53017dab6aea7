#pragma once
#include "core/Controls.h"
#include "core/Desktop.h"

#include <string>
#include <vector>

namespace kestrim {

class MainWindowModel;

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

// The directory chooser: picks the save directory (mode "main") or the default directory from
// which index files are opened (any other mode). Modeless and topmost; checks on every directory
// reached and on OK that the two directories stay apart.
class DirectoryChooserModel : public WindowModel {
  public:
    explicit DirectoryChooserModel(MainWindowModel& main) : main_(main) {}

    std::string_view formName() const override { return "frmSelectdir"; }

    std::string caption = "Select Default HTML Directory";
    std::string chooserMode;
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
    void open(const std::string& mode);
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

    MainWindowModel& main_;
    bool open_ = false;
};

} // namespace kestrim

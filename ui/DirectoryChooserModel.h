#pragma once
#include "core/Desktop.h"

#include <string>

namespace kestrim {

// The directory chooser: picks the save directory (mode "main") or the default directory from
// which index files are opened (any other mode). Modeless; its lists and buttons come with the
// window itself.
class DirectoryChooserModel : public WindowModel {
public:
    std::string_view formName() const override { return "frmSelectdir"; }

    std::string caption = "Select Default HTML Directory";
    std::string chooserMode;

    // openDirectoryChooser: the caption and mode for `mode`, then the window is shown.
    void open(Desktop& desktop, const std::string& mode);
};

} // namespace kestrim

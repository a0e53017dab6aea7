/*
 * Titles the chooser for its mode, remembers that mode and shows the window without blocking.
 */
#include "ui/DirectoryChooserModel.h"

namespace kestrim {

void DirectoryChooserModel::open(Desktop& desktop, const std::string& mode) {
    caption = mode == "main" ? "Select Save Directory" : "Select Default HTML Directory";
    chooserMode = mode;
    desktop.showWindow(*this, WindowMode::Modeless);
}

} // namespace kestrim

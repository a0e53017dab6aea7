#pragma once
#include "ui/common/Desktop.h"

#include <string_view>

// The rule that keeps the directory index pages are opened from apart from the directory the
// slimmed pages are saved to, at every place that checks it.
namespace kestrim {

// Two directory texts as a person sees them (typed, chosen or stored, host form) name the same
// directory: neither is empty, since an empty text names no directory, and with their trailing
// separators dropped they compare as the host compares paths.
bool sameDirectory(std::string_view a, std::string_view b);
// The same with letter case ignored on every host: the check of the main window's save box.
bool sameDirectoryIgnoringCase(std::string_view a, std::string_view b);

// The places that check the rule, each with its own message.
enum class DirectoryConflict {
    SaveBoxLeft = 1,    // the main window's save box loses the focus
    DefaultBoxLeft,     // the Options window's default-directory box loses the focus
    OptionsOk,          // OK in the Options window
    ChooserSaveBrowsed, // the chooser reaches a directory while it picks the save directory
    ChooserOpenBrowsed, // the chooser reaches a directory while it picks the open directory
    ChooserSaveOk,      // OK in the chooser, save directory
    ChooserOpenOk,      // OK in the chooser, open directory
    ChooserCancel,      // Cancel in the chooser while the save box names the open directory
};

// The conflict's message box: two lines, OK button, no icon.
void showConflict(Desktop& desktop, DirectoryConflict conflict);

} // namespace kestrim

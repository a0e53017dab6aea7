/*
 * Decides whether two directory texts name the same directory and shows the message that belongs
 * to each place where they clash. Both comparisons first bring the texts to one form through
 * directoryForm and differ only in how they treat letter case. Nothing is remembered between
 * calls, and showing a conflict changes no directory: the caller compares, calls showConflict and
 * decides itself whether to go on.
 */
#include "ui/chooser/DirectoryConflicts.h"

#include "core/Text.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"

#include <string>

namespace kestrim {
namespace {

// System form without trailing separators; a drive's root keeps its one.
std::string directoryForm(std::string_view text) {
    std::string path = platform::toSystemPath(text);
    while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

// Both pointers refer to string literals, which last as long as the program, so the struct can be
// returned by value freely.
struct ConflictMessage {
    const char* text;
    const char* caption;
};

ConflictMessage messageOf(DirectoryConflict conflict) {
    // There is no default case; a value outside the enumerators falls through to the empty texts
    // at the end.
    switch (conflict) {
    case DirectoryConflict::SaveBoxLeft:
        return {"You cannot save to the same directory as you opened the\n"
                "Index HTML file from. Please choose another directory",
                "Choose Another Save Directory"};
    case DirectoryConflict::DefaultBoxLeft:
        return {"You cannot Open HTML files from the same directory as you save the\n"
                "compressed HTML files to.  Please choose another directory",
                "Choose Another Open Directory"};
    case DirectoryConflict::OptionsOk:
        return {"You cannot open HTML files from the same directory as you\n"
                "save files to. Please choose another directory",
                "Choose Another Directory"};
    case DirectoryConflict::ChooserSaveBrowsed:
        return {"You cannot save to the same directory as you opened\n"
                "the Index HTML file from.  Please choose another directory",
                "Choose Another Save Directory"};
    case DirectoryConflict::ChooserOpenBrowsed:
        return {"You cannot open HTML files from the same directory as you\n"
                "save the compressed HTML files to.  Please choose another directory",
                "Choose Another Save Directory"};
    // OK gives the same text and caption in both modes, so these two share one entry.
    case DirectoryConflict::ChooserSaveOk:
    case DirectoryConflict::ChooserOpenOk:
        return {"You cannot save to the same directory as you open HTML\n"
                "files from. Please choose another directory",
                "Choose Another Directory"};
    case DirectoryConflict::ChooserCancel:
        return {"The Save and Open directories are still the same,\n"
                "please pick another save directory",
                "Save/Open directory conflict"};
    }
    return {"", ""};
}

} // namespace

bool sameDirectory(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() && platform::pathsEqual(directoryForm(a), directoryForm(b));
}

bool sameDirectoryIgnoringCase(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() && equalsNoCase(directoryForm(a), directoryForm(b));
}

void showConflict(Desktop& desktop, DirectoryConflict conflict) {
    const ConflictMessage message = messageOf(conflict);
    // Passes no icon, so the desktop's default of none applies.
    desktop.messageBox(message.text, message.caption);
}

} // namespace kestrim

#pragma once
#include "core/SiteWindow.h"

#include <string>
#include <string_view>

// Where the slimmed site goes. The mode is read from the controls at every call.
namespace kestrim {

enum class PlacementMode {
    DrivePath, // txtsavedir holds a full path: the output tree lies there
    Overwrite, // pages are edited in place, images placed beside their originals
    SaveTree,  // txtsavedir names a directory below the index directory
    None,      // no save directory and no overwrite: nothing is written
};

// The save-directory text in system form ("/home/u/out" becomes "C:\home\u\out"). A name that
// climbs out of the index directory ("..\out", "SmallVersion\..\..") is taken as the full path
// it names.
std::string saveDirText(const SiteWindow& window);
PlacementMode placementMode(const SiteWindow& window);

// Where the output goes, read from the controls once for a pass.
struct OutputPlacement {
    PlacementMode mode = PlacementMode::None;
    std::string saveDirText; // saveDirText: the drive-path tree, or the save tree's name below indexDir
    std::string saveDir;     // the resolved save directory (site.saveDir): the save tree of the images
};
// The placement the controls name now.
OutputPlacement outputPlacement(const SiteWindow& window);

// The save directory of save-tree mode, worked out from indexDir and the text.
std::string saveTreeDir(const SiteWindow& window);

// Sets and returns site.saveDir for the current mode.
std::string resolveSaveDir(SiteWindow& window);

// The output page of a page; "" when the mode writes none, the page lies outside the index
// directory, (in overwrite mode) the page has no backup, or (save tree, drive path) the place is
// the page itself. Creates no directory: a writer makes the page's directory right before it
// writes (makeParentDirectory), so a page that is never written leaves no folder behind.
std::string outputPagePath(const SiteWindow& window, const OutputPlacement& placement, const std::string& page);
// The same for the placement the controls name now.
std::string outputPagePath(SiteWindow& window, const std::string& page);
std::string saveTreePagePath(SiteWindow& window, const std::string& page);

// Creates the directory and every missing one above it; true when it exists afterwards.
// Callers create a directory only right before a write into it.
bool makeDirectoryPath(const std::string& directory);
// makeDirectoryPath of the file's directory when it is missing.
bool makeParentDirectory(std::string_view file);
// The path without its last component and the backslash before it: C:\a\b gives C:\a.
std::string parentDirectory(std::string_view path);

// "removable", "fixed", "remote", "cdrom", "ramdisk" or "none" for a drive such as "C:".
std::string driveTypeName(std::string_view drive);

} // namespace kestrim

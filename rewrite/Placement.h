#pragma once
#include "core/SlimOptions.h"
#include "platform/Files.h"

#include <set>
#include <string>
#include <string_view>

// Where the slimmed site goes.
namespace kestrim {

enum class PlacementMode {
    DrivePath, // the save directory is a full path: the output tree lies there
    Overwrite, // pages are edited in place, images placed beside their originals
    SaveTree,  // the save directory is a name below the index directory
    None,      // no save directory and no overwrite: nothing is written
};

// Where the output of a run goes, worked out once from the user's choice and the site.
struct OutputPlacement {
    PlacementMode mode = PlacementMode::None;
    std::string indexDir;    // the site's directory, ending in a backslash
    std::string saveDirText; // the save directory in system form: the drive-path tree, or the save
                             // tree's name below indexDir
    std::string saveDir;     // the directory below which the images' places are mirrored: the save
                             // tree or the drive-path tree, else the index directory
};

// The placement the choice names for the site of `indexDir`. The save-directory text is taken in
// system form ("/home/u/out" becomes "C:\home\u\out"); a name that climbs out of the index
// directory ("..\out", "SmallVersion\..\..") is taken as the full path it names.
OutputPlacement outputPlacement(const OutputChoice& choice, const std::string& indexDir);

// The save directory of the placement; "" for the modes that write into none.
std::string outputDirectory(const OutputPlacement& placement);

// The output page of a page; "" when the mode writes none, the page lies outside the index
// directory, (in overwrite mode) the page is one of `pagesWithoutBackup` (path keys), or (save
// tree, drive path) the place is the page itself. Creates no directory: a writer makes the page's
// directory right before it writes (makeParentDirectory), so a page that is never written leaves
// no folder behind.
std::string outputPagePath(const OutputPlacement& placement, const std::set<std::string>& pagesWithoutBackup,
                           const std::string& page);

// Creates the directory and every missing one above it; true when it exists afterwards.
// Callers create a directory only right before a write into it.
[[nodiscard]] bool makeDirectoryPath(platform::Files& files, const std::string& directory);
// makeDirectoryPath of the file's directory when it is missing.
[[nodiscard]] bool makeParentDirectory(platform::Files& files, std::string_view file);
// The path without its last component and the backslash before it: C:\a\b gives C:\a.
std::string parentDirectory(std::string_view path);

// "removable", "fixed", "remote", "cdrom", "ramdisk" or "none" for a drive such as "C:".
std::string driveTypeName(std::string_view drive);

} // namespace kestrim

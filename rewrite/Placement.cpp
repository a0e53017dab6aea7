#include "rewrite/Placement.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostPath.h"
#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/TreePaths.h"

#include <vector>

namespace kestrim {
namespace {

// The page mirrored below `base`; "" for outside pages, and for a place that is the page itself
// (a save directory that names the site, or leads back to it through a link): the output would
// be written onto the page it is read from.
std::string mirroredPage(const OutputPlacement& placement, const std::string& base, const std::string& page) {
    auto target = mirroredPath(base, placement.indexDir, page);
    if (!target || sameFile(*target, page))
        return {};
    return *target;
}

// "." and empty parts dropped, each ".." taking the part before it (never the drive):
// C:\site\..\escape gives C:\escape.
std::string foldedPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t to = path.find_first_of("\\/", from);
        if (to == npos)
            to = path.size();
        const std::string part(path.substr(from, to - from));
        from = to + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.size() > 1)
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string folded;
    for (const auto& part : parts)
        folded += (folded.empty() ? "" : "\\") + part;
    return parts.size() == 1 ? folded + "\\" : folded;
}

// The save tree named by the text below the index directory.
std::string treeBelowIndex(const std::string& indexDir, std::string text) {
    if (!text.empty() && text.front() == '\\')
        text.erase(0, 1);
    return indexDir + text;
}

} // namespace

namespace {

std::string saveDirTextOf(const OutputChoice& choice, const std::string& indexDir) {
    const std::string text = platform::toSystemPath(choice.saveDirText);
    if (text.empty() || text.find(":\\") != npos || indexDir.empty())
        return text;
    // A name that climbs out of the index directory is a full path.
    const std::string below = foldedPath(indexDir + (text.front() == '\\' ? text.substr(1) : text));
    return relativeBelow(indexDir, below) ? text : below;
}

} // namespace

OutputPlacement outputPlacement(const OutputChoice& choice, const std::string& indexDir) {
    OutputPlacement placement;
    placement.indexDir = indexDir;
    placement.saveDirText = saveDirTextOf(choice, indexDir);
    if (placement.saveDirText.find(":\\") != npos)
        placement.mode = PlacementMode::DrivePath;
    else if (choice.overwrite)
        placement.mode = PlacementMode::Overwrite;
    else
        placement.mode = placement.saveDirText.empty() ? PlacementMode::None : PlacementMode::SaveTree;
    switch (placement.mode) {
    case PlacementMode::DrivePath:
        placement.saveDir = placement.saveDirText;
        break;
    case PlacementMode::SaveTree:
        placement.saveDir = treeBelowIndex(indexDir, placement.saveDirText);
        break;
    default:
        placement.saveDir = indexDir;
        break;
    }
    return placement;
}

std::string outputDirectory(const OutputPlacement& placement) {
    switch (placement.mode) {
    case PlacementMode::DrivePath:
    case PlacementMode::SaveTree:
        return placement.saveDir;
    default:
        return {};
    }
}

std::string outputPagePath(const OutputPlacement& placement, const std::set<std::string>& pagesWithoutBackup,
                           const std::string& page) {
    switch (placement.mode) {
    case PlacementMode::DrivePath:
        return mirroredPage(placement, placement.saveDirText, page);
    case PlacementMode::Overwrite:
        if (pagesWithoutBackup.count(platform::pathKey(page)))
            return {};
        return relativeBelow(placement.indexDir, page) ? page : std::string();
    case PlacementMode::SaveTree:
        return mirroredPage(placement, placement.saveDir, page);
    case PlacementMode::None:
        break;
    }
    return {};
}

std::string parentDirectory(std::string_view path) {
    std::size_t cut = path.rfind('\\');
    return cut == npos ? std::string() : std::string(path.substr(0, cut));
}

bool makeParentDirectory(platform::Files& files, std::string_view file) {
    const std::string dir = parentDirectory(file);
    return existsByListing(files, dir) || makeDirectoryPath(files, dir);
}

bool makeDirectoryPath(platform::Files& files, const std::string& directory) {
    std::string_view wanted = directory;
    if (endsInSeparator(wanted))
        wanted.remove_suffix(1);
    // A path the system cannot name would otherwise be tried level by level, each try as long as
    // the path: time growing with the square of its depth for nothing.
    if (wanted.empty() || !platform::withinPathLimit(wanted))
        return false;
    std::vector<std::size_t> missing; // lengths of the missing levels' paths, deepest first
    for (std::size_t length = wanted.size();
         length > 0 && !existsByListing(files, wanted.substr(0, length));) {
        missing.push_back(length);
        const std::size_t cut = wanted.rfind('\\', length - 1);
        if (cut == npos)
            break;
        length = cut;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const std::string_view level = wanted.substr(0, *it);
        // Made meanwhile by someone else is as good as made here.
        if (!files.makeDirectory(level) && !files.isDirectory(level))
            return false;
    }
    return files.isDirectory(wanted);
}

std::string driveTypeName(std::string_view drive) {
    std::string root(drive);
    if (!endsInSeparator(root))
        root += '\\';
    const std::string list = platform::logicalDriveStrings();
    if (list.empty())
        return "none";
    bool listed = false;
    for (std::size_t from = 0; from < list.size();) {
        std::size_t to = list.find('\0', from);
        if (to == npos)
            to = list.size();
        listed = listed || equalsNoCase(std::string_view(list).substr(from, to - from), root);
        from = to + 1;
    }
    if (!listed)
        return "none";
    switch (platform::driveType(root)) {
    case 2:
        return "removable";
    case 3:
        return "fixed";
    case 4:
        return "remote";
    case 5:
        return "cdrom";
    case 6:
        return "ramdisk";
    default:
        return "none";
    }
}

} // namespace kestrim

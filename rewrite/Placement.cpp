#include "rewrite/Placement.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"
#include "rewrite/TreePaths.h"

#include <vector>

namespace kestrim {
namespace {

// The page mirrored below `base`; "" for outside pages, and for a place that is the page itself
// (a save directory that names the site, or leads back to it through a link): the output would
// be written onto the page it is read from.
std::string mirroredPage(const SiteWindow& window, const std::string& base, const std::string& page) {
    auto target = mirroredPath(base, window.site.indexDir, page);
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

std::string saveDirText(const SiteWindow& window) {
    const std::string text = platform::toSystemPath(window.txtsavedir.text);
    const std::string& indexDir = window.site.indexDir;
    if (text.empty() || text.find(":\\") != npos || indexDir.empty())
        return text;
    // A name that climbs out of the index directory is a full path.
    const std::string below = foldedPath(indexDir + (text.front() == '\\' ? text.substr(1) : text));
    return relativeBelow(indexDir, below) ? text : below;
}

PlacementMode placementMode(const SiteWindow& window) {
    const std::string text = saveDirText(window);
    if (text.find(":\\") != npos)
        return PlacementMode::DrivePath;
    if (window.chkoverwritehtml.checked)
        return PlacementMode::Overwrite;
    return text.empty() ? PlacementMode::None : PlacementMode::SaveTree;
}

OutputPlacement outputPlacement(const SiteWindow& window) {
    return OutputPlacement{placementMode(window), saveDirText(window), window.site.saveDir};
}

std::string saveTreeDir(const SiteWindow& window) { return treeBelowIndex(window.site.indexDir, saveDirText(window)); }

std::string resolveSaveDir(SiteWindow& window) {
    auto& site = window.site;
    switch (placementMode(window)) {
    case PlacementMode::DrivePath:
        site.saveDir = saveDirText(window);
        break;
    case PlacementMode::SaveTree:
        site.saveDir = saveTreeDir(window);
        break;
    default:
        site.saveDir = site.indexDir;
        break;
    }
    return site.saveDir;
}

std::string outputPagePath(SiteWindow& window, const std::string& page) {
    return outputPagePath(window, outputPlacement(window), page);
}

std::string outputPagePath(const SiteWindow& window, const OutputPlacement& placement, const std::string& page) {
    switch (placement.mode) {
    case PlacementMode::DrivePath:
        return mirroredPage(window, placement.saveDirText, page);
    case PlacementMode::Overwrite:
        if (window.pagesWithoutBackup.count(platform::pathKey(page)))
            return {};
        return relativeBelow(window.site.indexDir, page) ? page : std::string();
    case PlacementMode::SaveTree:
        return mirroredPage(window, treeBelowIndex(window.site.indexDir, placement.saveDirText), page);
    case PlacementMode::None:
        break;
    }
    return {};
}

std::string saveTreePagePath(SiteWindow& window, const std::string& page) {
    return mirroredPage(window, saveTreeDir(window), page);
}

std::string parentDirectory(std::string_view path) {
    std::size_t cut = path.rfind('\\');
    return cut == npos ? std::string() : std::string(path.substr(0, cut));
}

bool makeParentDirectory(std::string_view file) {
    const std::string dir = parentDirectory(file);
    return existsByListing(dir) || makeDirectoryPath(dir);
}

bool makeDirectoryPath(const std::string& directory) {
    std::string_view wanted = directory;
    if (endsInSeparator(wanted))
        wanted.remove_suffix(1);
    // A path the system cannot name would otherwise be tried level by level, each try as long as
    // the path: time growing with the square of its depth for nothing.
    if (wanted.empty() || !platform::withinPathLimit(wanted))
        return false;
    std::vector<std::size_t> missing; // lengths of the missing levels' paths, deepest first
    for (std::size_t length = wanted.size(); length > 0 && !existsByListing(wanted.substr(0, length));) {
        missing.push_back(length);
        const std::size_t cut = wanted.rfind('\\', length - 1);
        if (cut == npos)
            break;
        length = cut;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        platform::makeDirectory(wanted.substr(0, *it));
    return platform::isDirectory(wanted);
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
    case 2: return "removable";
    case 3: return "fixed";
    case 4: return "remote";
    case 5: return "cdrom";
    case 6: return "ramdisk";
    default: return "none";
    }
}

} // namespace kestrim

#include "rewrite/SaveDirCheck.h"

#include "core/Paths.h"
#include "platform/DirectoryFacts.h"
#include "platform/FileSystem.h"
#include "platform/HostPath.h"
#include "rewrite/Placement.h"

#include <cstdint>
#include <cstdio>

namespace kestrim {
namespace {

// What the mark of this site's output holds: a digest of the resolved index directory, so that
// a save tree put on the web does not show where the site lies on the author's disk.
std::string markText(const SiteWindow& window) {
    std::uint64_t digest = 14695981039346656037ULL; // FNV-1a
    for (const unsigned char c : platform::resolvedDirectory(window.site.indexDir)) {
        digest ^= c;
        digest *= 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return std::string("Kestrim output of the site ") + hex + "\n";
}

bool markedForThisSite(const SiteWindow& window, const std::string& saveDir) {
    const auto mark = platform::readFileBytes(joinPath(saveDir, outputMarkName));
    return mark && *mark == markText(window);
}

std::string refusal(const std::string& shown, const std::string& why, const std::string& what) {
    return "The save directory " + shown + " " + why + "\n" + what;
}

} // namespace

std::string outputDirectory(const SiteWindow& window) {
    switch (placementMode(window)) {
    case PlacementMode::DrivePath:
        return saveDirText(window);
    case PlacementMode::SaveTree:
        return saveTreeDir(window);
    default:
        return {};
    }
}

std::optional<std::string> saveDirRefusal(const SiteWindow& window) {
    const std::string saveDir = outputDirectory(window);
    if (saveDir.empty() || !platform::isMappedPath(saveDir))
        return std::nullopt; // no save directory, or a drive the drive check refuses
    const std::string index = platform::resolvedDirectory(window.site.indexDir);
    const std::string save = platform::resolvedDirectory(saveDir);
    const std::string elsewhere = "Please choose another directory.";
    if (index.empty() || save.empty())
        return refusal(platform::toHostPath(saveDir), "cannot be found on the disk.", elsewhere);
    if (platform::isRootDirectory(save))
        return refusal(save, "is the root of a drive.", elsewhere);
    if (platform::sameOrBelow(index, save) && platform::sameOrBelow(save, index))
        return refusal(save, "is the directory of the index file, whose pages it would overwrite.",
                       "Please choose another directory, or check \"Overwrite Original HTML\".");
    if (platform::sameOrBelow(save, index))
        return refusal(save, "holds the directory of the index file.", elsewhere);
    if (platform::holdsPageFiles(saveDir) && !markedForThisSite(window, saveDir))
        return refusal(save, "holds pages that are not an earlier output of this site.",
                       "Please choose an empty directory, or one that Kestrim made for this site.");
    return std::nullopt;
}

bool saveDirMarked(const SiteWindow& window) {
    const std::string saveDir = outputDirectory(window);
    return !saveDir.empty() && markedForThisSite(window, saveDir);
}

bool markSaveDir(SiteWindow& window) {
    const std::string saveDir = outputDirectory(window);
    if (saveDir.empty())
        return true;
    if (!makeDirectoryPath(saveDir)) {
        window.recordFailure(saveDir, "the save directory could not be made");
        return false;
    }
    if (markedForThisSite(window, saveDir) ||
        platform::writeFileAtomic(joinPath(saveDir, outputMarkName), markText(window)))
        return true;
    window.recordFailure(saveDir, "the save directory could not be written to");
    return false;
}

} // namespace kestrim

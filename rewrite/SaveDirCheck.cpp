#include "rewrite/SaveDirCheck.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/DirectoryFacts.h"
#include "platform/FileSystem.h"
#include "platform/HostPath.h"
#include "platform/NonLinkPaths.h"
#include "platform/RunLock.h"
#include "platform/WriteLeftovers.h"
#include "rewrite/Placement.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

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

// The mark as the directory holds it; a link of its name is no mark.
std::optional<std::string> markIn(const std::string& saveDir) {
    const std::string mark = joinPath(saveDir, outputMarkName);
    std::error_code ec;
    if (std::filesystem::is_symlink(platform::toHostPath(mark), ec))
        return std::nullopt;
    return platform::readFileBytes(mark);
}

bool markedForThisSite(const SiteWindow& window, const std::string& saveDir) {
    const auto mark = markIn(saveDir);
    return mark && *mark == markText(window);
}

// The directory holds a name other than the run lock and the temporary files of writes (regular
// files, which a killed run leaves behind and the next run takes away).
bool holdsAnything(const std::string& saveDir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(platform::toHostPath(saveDir), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        const bool ownFile = (name == platform::runLockName || platform::isWriteLeftover(name)) &&
                             std::filesystem::is_regular_file(it->symlink_status(typeError));
        if (!ownFile)
            return true;
    }
    return false;
}

// A page or resource of the site, followed to where the system takes it, lies in the resolved
// save directory: the output would be written over the files the run reads.
bool holdsSiteFiles(const SiteWindow& window, const std::string& resolvedSave) {
    const platform::NonLinkPaths nonLinks;
    const auto inside = [&](std::string_view path) {
        if (path.empty() || containsNoCase(path, "tp://") || containsNoCase(path, "mailto:"))
            return false;
        const auto resolved = platform::resolvedPath(path);
        return resolved && platform::sameOrBelow(resolvedSave, platform::toHostPath(*resolved));
    };
    const auto& site = window.site;
    if (inside(site.indexFile))
        return true;
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        if (inside(site.pageList[i]))
            return true;
    for (std::size_t i = 0; i < site.resourceTable.slotCount(); ++i)
        if (inside(site.resourceTable[i].path))
            return true;
    return false;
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
    if (holdsSiteFiles(window, save))
        return refusal(save, "holds files of this site, which the output would overwrite.", elsewhere);
    if (!holdsAnything(saveDir) || markedForThisSite(window, saveDir))
        return std::nullopt;
    const std::string emptyOrOwn = "Please choose an empty directory, or one that Kestrim made for this site.";
    if (markIn(saveDir))
        return refusal(save, "holds the output of another site.", emptyOrOwn);
    if (platform::holdsPageFiles(saveDir))
        return refusal(save, "holds pages that are not an earlier output of this site.", emptyOrOwn);
    return refusal(save, "holds files that are not an earlier output of this site.", emptyOrOwn);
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
        (!markIn(saveDir) && platform::writeFileAtomic(joinPath(saveDir, outputMarkName), markText(window))))
        return true;
    window.recordFailure(saveDir, "the save directory could not be written to");
    return false;
}

} // namespace kestrim

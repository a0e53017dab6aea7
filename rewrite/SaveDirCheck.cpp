#include "rewrite/SaveDirCheck.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/DirectoryFacts.h"
#include "platform/HostPath.h"
#include "platform/HostSystem.h"
#include "platform/NonLinkPaths.h"
#include "platform/RunLock.h"
#include "platform/WriteLeftovers.h"
#include "rewrite/Placement.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace kestrim {
namespace {

// What the mark of this site's output holds.
std::string markText(const SiteState& site) {
    return std::string("Kestrim output of the site ") + siteDigest(site.indexDir) + "\n";
}

// The mark as the directory holds it; a link of its name is no mark.
std::optional<std::string> markIn(const platform::Files& files, const std::string& saveDir) {
    const std::string mark = joinPath(saveDir, outputMarkName);
    std::error_code ec;
    if (std::filesystem::is_symlink(platform::toHostPath(mark), ec))
        return std::nullopt;
    return files.readBytes(mark);
}

bool markedForThisSite(const SiteState& site, const platform::Files& files, const std::string& saveDir) {
    const auto mark = markIn(files, saveDir);
    return mark && *mark == markText(site);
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
bool holdsSiteFiles(const SiteState& site, const std::string& resolvedSave) {
    const platform::NonLinkPaths nonLinks;
    const auto inside = [&](std::string_view path) {
        if (path.empty() || containsNoCase(path, "tp://") || containsNoCase(path, "mailto:"))
            return false;
        const auto resolved = platform::resolvedPath(path);
        return resolved && platform::sameOrBelow(resolvedSave, platform::toHostPath(*resolved));
    };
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

events::SaveDirRefused refusal(events::SaveDirProblem problem, const std::string& shown) {
    return {problem, shown};
}

} // namespace

std::string siteDigest(const std::string& indexDir) {
    std::uint64_t digest = 14695981039346656037ULL; // FNV-1a
    for (const unsigned char c : platform::resolvedDirectory(indexDir)) {
        digest ^= c;
        digest *= 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return hex;
}

std::optional<events::SaveDirRefused> saveDirRefusal(const SiteState& site, const platform::Files& files,
                                                     const OutputPlacement& placement) {
    using events::SaveDirProblem;
    const std::string saveDir = outputDirectory(placement);
    if (saveDir.empty() || !platform::isMappedPath(saveDir))
        return std::nullopt; // no save directory, or a drive the drive check refuses
    const std::string index = platform::resolvedDirectory(site.indexDir);
    const std::string save = platform::resolvedDirectory(saveDir);
    if (index.empty() || save.empty())
        return refusal(SaveDirProblem::NotFound, platform::toHostPath(saveDir));
    if (platform::isRootDirectory(save))
        return refusal(SaveDirProblem::Root, save);
    if (platform::sameOrBelow(index, save) && platform::sameOrBelow(save, index))
        return refusal(SaveDirProblem::IndexDirectory, save);
    if (platform::sameOrBelow(save, index))
        return refusal(SaveDirProblem::HoldsIndexDirectory, save);
    if (holdsSiteFiles(site, save))
        return refusal(SaveDirProblem::HoldsSiteFiles, save);
    if (!holdsAnything(saveDir) || markedForThisSite(site, files, saveDir))
        return std::nullopt;
    if (markIn(files, saveDir))
        return refusal(SaveDirProblem::OtherSitesOutput, save);
    if (platform::holdsPageFiles(saveDir))
        return refusal(SaveDirProblem::ForeignPages, save);
    return refusal(SaveDirProblem::ForeignFiles, save);
}

std::optional<std::string> markSaveDir(RunContext& run) {
    const std::string saveDir = outputDirectory(run.placement);
    if (saveDir.empty())
        return std::nullopt;
    if (!makeDirectoryPath(run.files, saveDir))
        return "the save directory could not be made";
    if (markedForThisSite(run.site, run.files, saveDir) ||
        (!markIn(run.files, saveDir) &&
         run.files.writeAtomic(joinPath(saveDir, outputMarkName), markText(run.site))))
        return std::nullopt;
    return "the save directory could not be written to";
}

} // namespace kestrim

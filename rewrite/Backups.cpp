#include "rewrite/Backups.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"

#include <unordered_set>

namespace kestrim {
namespace {

enum class BackupSlot { Free, HoldsPage, Taken };

// Anything at the name (a file, a directory, a link) takes it; only a readable file with the
// page's very bytes counts as the page's backup.
BackupSlot slotFor(const platform::Files& files, const std::string& name, const std::string& pageBytes) {
    if (!existsByListing(files, name))
        return BackupSlot::Free;
    const auto length = files.length(name);
    if (!length || *length != pageBytes.size())
        return BackupSlot::Taken;
    const auto bytes = files.readBytes(name);
    return bytes && *bytes == pageBytes ? BackupSlot::HoldsPage : BackupSlot::Taken;
}

} // namespace

std::string backupName(std::string_view page) {
    const std::size_t slash = page.rfind('\\');
    const std::size_t nameStart = slash == npos ? 0 : slash + 1;
    const std::size_t dot = page.rfind('.');
    const std::size_t cut = (dot == npos || dot < nameStart) ? page.size() : dot;
    return std::string(page.substr(0, cut)) + ".bak";
}

std::optional<std::string> backUpPage(platform::Files& files, const std::string& page,
                                      const std::function<bool(const std::string&)>& siteFile) {
    const auto pageBytes = files.readBytes(page, platform::pageByteLimit);
    if (!pageBytes)
        return std::nullopt;
    const std::string first = backupName(page);
    for (int n = 0; n <= maxNumberedBackups; ++n) {
        const std::string name = n == 0 ? first : first + "." + std::to_string(n);
        if (sameFile(name, page) || (siteFile && siteFile(name)))
            continue;
        switch (slotFor(files, name, *pageBytes)) {
        case BackupSlot::HoldsPage:
            return name;
        case BackupSlot::Free:
            // A failed copy leaves the name free; the next name would fail the same way.
            if (files.copy(page, name) && slotFor(files, name, *pageBytes) == BackupSlot::HoldsPage)
                return name;
            return std::nullopt;
        case BackupSlot::Taken:
            break;
        }
    }
    return std::nullopt;
}

void makeBackups(RunContext& run) {
    const SiteState& site = run.site;
    run.record.pagesWithoutBackup.clear();
    const std::string reason = run.placement.mode == PlacementMode::Overwrite
                                   ? "no backup could be made, so the page was not rewritten"
                                   : "no backup could be made";
    std::unordered_set<std::string> siteFiles; // path keys of every page and resource
    const auto addSiteFile = [&](std::string_view path) {
        if (!path.empty())
            siteFiles.insert(platform::pathKey(path));
    };
    addSiteFile(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        addSiteFile(site.pageList[i]);
    for (const ResourceEntry& row : site.resourceTable)
        addSiteFile(row.path);
    const auto siteFile = [&](const std::string& name) {
        return siteFiles.contains(platform::pathKey(name));
    };
    auto backUp = [&](const std::string& page) {
        if (page.empty() || !relativeBelow(site.indexDir, page) || !fileExists(run.files, page))
            return;
        // Too large to be read, so nothing rewrites it (the scan told the user).
        if (run.files.length(page).value_or(0) > platform::pageByteLimit)
            return;
        if (backUpPage(run.files, page, siteFile))
            return;
        if (run.record.pagesWithoutBackup.insert(platform::pathKey(page)).second)
            run.record.recordFailure(page, reason);
    };
    backUp(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        backUp(std::string(site.pageList[i]));
}

} // namespace kestrim

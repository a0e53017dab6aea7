#include "rewrite/Backups.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/DirectoryList.h"
#include "platform/HostPath.h"
#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"

#include <filesystem>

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
    // For C:\my.site\page the last dot is at 5 and the name starts at 11, so nothing is cut and
    // .bak is added to the whole path.
    const std::size_t cut = (dot == npos || dot < nameStart) ? page.size() : dot;
    return std::string(page.substr(0, cut)) + ".bak";
}

namespace {

// The name of the nth backup: the backup name itself, then index.bak.1, index.bak.2, ...
std::string numberedBackupName(const std::string& first, int n) {
    return n == 0 ? first : first + "." + std::to_string(n);
}

} // namespace

// The names are tried in order, each looked at only when the ones before it are taken: a page
// nearly always gets the first, and a look at whether a name is the page itself costs the disk.
std::optional<std::string> backUpPage(platform::Files& files, const std::string& page,
                                      const SiteFileNames& siteFile) {
    const auto pageBytes = files.readBytes(page, platform::pageByteLimit);
    if (!pageBytes)
        return std::nullopt;
    const std::string first = backupName(page);
    for (int n = 0; n <= maxNumberedBackups; ++n) {
        std::string name = numberedBackupName(first, n);
        if (sameFile(name, page) || siteFile(name))
            continue; // passed over: never the page itself, nor a file of the site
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

SiteFileNames::SiteFileNames(const SiteState& site) {
    add(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        add(site.pageList[i]);
    for (const ResourceEntry& row : site.resourceTable)
        add(row.path);
}

void SiteFileNames::add(std::string_view path) {
    if (!path.empty())
        keys_.insert(platform::pathKey(path));
}

bool SiteFileNames::operator()(const std::string& path) const {
    return keys_.contains(platform::pathKey(path));
}

bool RegularFiles::at(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/") + 1; // 0 for a bare name
    const std::string folderPart = path.substr(0, cut);
    Folder& folder = folders_[platform::pathKey(folderPart)];
    if (!folder.lookedAt) {
        folder.lookedAt = true;
        const auto names = platform::regularFileNames(folderPart.empty() ? std::string(".") : folderPart);
        folder.listed = names.has_value();
        for (const std::string& name : names.value_or(std::vector<std::string>{}))
            folder.keys.insert(platform::pathKey(folderPart + name));
    }
    if (folder.listed)
        return folder.keys.contains(platform::pathKey(path));
    std::error_code ec;
    return std::filesystem::symlink_status(platform::toHostPath(path), ec).type() ==
           std::filesystem::file_type::regular;
}

std::vector<std::string> backupsOf(const platform::Files& files, const std::string& page,
                                   const SiteFileNames& siteFile, RegularFiles& regularFiles) {
    std::vector<std::string> found;
    const std::string first = backupName(page);
    for (int n = 0; n <= maxNumberedBackups; ++n) {
        std::string name = numberedBackupName(first, n);
        // Most names hold nothing: the folder's listing settles those.
        if (!regularFiles.at(name) || sameFile(name, page) || siteFile(name) || !files.length(name))
            continue;
        found.push_back(std::move(name));
    }
    return found;
}

void makeBackups(RunContext& run) {
    const SiteState& site = run.site;
    run.record.pagesWithoutBackup.clear();
    const std::string reason = run.placement.mode == PlacementMode::Overwrite
                                   ? "no backup could be made, so the page was not rewritten"
                                   : "no backup could be made";
    const SiteFileNames siteFile(site);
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

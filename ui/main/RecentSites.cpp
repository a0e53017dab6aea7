/*
 * Keeps a list of pages in numbered settings keys, the newest first. Reading drops entries that
 * are no file or repeat an earlier one; remembering puts the new page before that filtered list
 * and rewrites all the keys. Tests are made on the system form of a path, while the host form is
 * stored.
 */
#include "ui/main/RecentSites.h"

#include "core/Paths.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>

namespace kestrim {
namespace {

constexpr const char* section = "Recent Sites";

std::string keyOf(std::size_t position) { return "Site" + std::to_string(position + 1); }

// A drive and its root ("C:\...") or a network share ("\\server\...").
bool isFullPath(std::string_view systemPath) {
    return (systemPath.size() >= 3 && std::isalpha(static_cast<unsigned char>(systemPath[0])) &&
            systemPath[1] == ':' && systemPath[2] == '\\') ||
           systemPath.starts_with("\\\\");
}

bool isStoredFile(const platform::Files& files, const std::string& hostPage) {
    const std::string page = platform::toSystemPath(hostPage);
    return isFullPath(page) && fileExists(files, page);
}

bool listed(const std::vector<std::string>& pages, const std::string& hostPage) {
    const std::string page = platform::toSystemPath(hostPage);
    return std::any_of(pages.begin(), pages.end(), [&](const std::string& other) {
        return platform::pathsEqual(platform::toSystemPath(other), page);
    });
}

} // namespace

std::vector<std::string> readRecentSites(const platform::Files& files) {
    std::vector<std::string> pages;
    for (std::size_t i = 0; i < recentSiteLimit; ++i) {
        std::string page = platform::readSetting(section, keyOf(i));
        if (isStoredFile(files, page) && !listed(pages, page))
            pages.push_back(std::move(page));
    }
    return pages;
}

void rememberRecentSite(const platform::Files& files, const std::string& hostPage) {
    if (!platform::storableSetting(hostPage) || !isStoredFile(files, hostPage))
        return;
    std::vector<std::string> pages{hostPage};
    // The new page is already in the list, so its older entry is skipped: with A, B, C stored,
    // remembering C gives C, A, B.
    for (std::string& page : readRecentSites(files))
        if (pages.size() < recentSiteLimit && !listed(pages, page))
            pages.push_back(std::move(page));
    // Keys past the last page are emptied, so that no older entry stays in them.
    for (std::size_t i = 0; i < recentSiteLimit; ++i)
        platform::writeSetting(section, keyOf(i), i < pages.size() ? pages[i] : std::string());
}

std::string lastOpenedFolder(const platform::Files& files) {
    // Only the folder is tested below, so a page deleted since still gives its folder.
    const std::string page = platform::toSystemPath(platform::readSetting(section, keyOf(0)));
    if (!isFullPath(page))
        return {};
    std::string folder = page.substr(0, page.rfind('\\'));
    // "C:\a.htm" leaves "C:", which Windows takes as the drive's current folder, not its root.
    if (folder.size() == 2) // a page in a drive's root
        folder += '\\';
    return files.isDirectory(folder) ? platform::toHostPath(folder) : std::string();
}

} // namespace kestrim

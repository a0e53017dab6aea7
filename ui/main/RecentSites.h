#pragma once
#include "platform/Files.h"

#include <cstddef>
#include <string>
#include <vector>

// The index pages opened last, newest first, kept in the settings file in a section of their own,
// "Recent Sites" (keys Site1, the newest, to Site5), in host form.
namespace kestrim {

inline constexpr std::size_t recentSiteLimit = 5;

// The stored pages that are still files, newest first, each once; entries that name no full path
// are passed over, as a settings file edited by hand may hold anything.
std::vector<std::string> readRecentSites(const platform::Files& files);
// Stores the page (host form) first, followed by the stored pages still on disk, at most
// recentSiteLimit in all. A page that is no file, or whose path the settings file cannot hold as
// written, changes nothing.
void rememberRecentSite(const platform::Files& files, const std::string& hostPage);
// The folder of the newest stored page (host form) while it exists; "" otherwise.
std::string lastOpenedFolder(const platform::Files& files);

} // namespace kestrim

/*
 * Both conversions rewrite the text alone and never ask the system, so a path need not exist. Off
 * Windows an absolute path survives the round trip except for its drive letter's case:
 * "c:\site\a.htm" becomes "/site/a.htm" and comes back as "C:\site\a.htm". Relative paths only
 * have their separators swapped.
 */
#include "platform/HostPath.h"

#include <algorithm>

namespace kestrim::platform {
namespace {

bool hasDrive(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' &&
           ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

std::string replaced(std::string_view text, char from, char to) {
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

} // namespace

#ifdef _WIN32

std::string toHostPath(std::string_view systemPath) { return std::string(systemPath); }
std::string toSystemPath(std::string_view hostPath) { return replaced(hostPath, '/', '\\'); }
bool isMappedPath(std::string_view) { return true; }

#else

bool isMappedPath(std::string_view systemPath) {
    return !hasDrive(systemPath) || systemPath[0] == 'C' || systemPath[0] == 'c';
}

std::string toHostPath(std::string_view systemPath) {
    if (!hasDrive(systemPath))
        return replaced(systemPath, '\\', '/');
    if (!isMappedPath(systemPath))
        return std::string(systemPath);
    std::string rest = replaced(systemPath.substr(2), '\\', '/');
    // "C:" alone leaves nothing and becomes "/"; "C:site" becomes "/site", so a path without a
    // separator after the drive counts from the root.
    if (rest.empty() || rest[0] != '/')
        rest.insert(rest.begin(), '/');
    return rest;
}

std::string toSystemPath(std::string_view hostPath) {
    if (!hostPath.empty() && hostPath[0] == '/')
        return "C:" + replaced(hostPath, '/', '\\');
    return replaced(hostPath, '/', '\\');
}

#endif

} // namespace kestrim::platform

/*
 * Answers what the host knows: how long a path may be, where it really leads, which drives exist
 * and where the program and its settings live. The core is resolveHost, which walks a path name by
 * name and replaces links; resolvedPath wraps it in the conversions between system and host form.
 * While a NonLinkPaths object is active, walks share through it the paths found to be no links,
 * which spares repeated lstat calls.
 */
#include "platform/HostSystem.h"

#include "platform/HostPath.h"
#include "platform/NonLinkPaths.h"

#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace kestrim::platform {
namespace {

fs::path hostPath(std::string_view systemPath) { return fs::path(toHostPath(systemPath)); }

} // namespace

bool withinPathLimit(std::string_view path) {
#ifdef _WIN32
    constexpr std::size_t limit = 32767;
#else
    constexpr std::size_t limit = PATH_MAX;
#endif
    // Strictly less, because PATH_MAX also counts the terminating NUL.
    return toHostPath(path).size() < limit;
}

#ifndef _WIN32

namespace {

constexpr int linkHopLimit = 40; // as the system's own path walk

// "/a/b/c": absolute, with no ".", ".." or empty names, so that its text names its folders.
bool plainAbsolute(std::string_view text) {
    return text.size() > 1 && text.front() == '/' && text.back() != '/' && !text.ends_with("/.") &&
           !text.ends_with("/..") && text.find("//") == std::string_view::npos &&
           text.find("/./") == std::string_view::npos && text.find("/../") == std::string_view::npos;
}

// Moves names from rest to done, which holds the part already free of links. With /a/link/x and
// link pointing to ../b, done is /a when the link is met and rest becomes "..", "b", "x", so the
// result is /b/x.
std::optional<fs::path> resolveHost(const fs::path& start) {
    std::error_code ec;
    const fs::path absolute = start.is_absolute() ? start : fs::current_path(ec) / start;
    if (ec)
        return std::nullopt;
    NonLinkPaths* const known = NonLinkPaths::active();
    std::deque<std::string> rest;
    fs::path done;
    const std::string& text = absolute.native();
    const std::size_t lastSlash = text.rfind('/');
    const bool remembered = known && plainAbsolute(text);
    // The walk below adds a path only after its folder is resolved, so a remembered path has no
    // link in any of its parts.
    if (remembered && known->contains(text))
        return absolute;
    if (remembered && lastSlash > 0 && known->contains(text.substr(0, lastSlash))) {
        // Only the last name is left to look at.
        done = text.substr(0, lastSlash);
        rest.push_back(text.substr(lastSlash + 1));
    } else {
        for (const auto& part : absolute.relative_path())
            rest.push_back(part.string());
        done = absolute.root_path();
    }
    int hops = 0;
    while (!rest.empty()) {
        const std::string part = std::move(rest.front());
        rest.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // Correct only because done is already resolved: this is the parent of the folder a
            // link led to, not of the link. The parent of "/" stays "/".
            done = done.parent_path();
            continue;
        }
        fs::path next = done / part;
        if (known && known->contains(next.native())) {
            done = std::move(next);
            continue;
        }
        struct stat info {};
        const bool exists = ::lstat(next.c_str(), &info) == 0;
        // A name that lstat cannot find is kept as written, but not remembered, as nothing shows
        // yet what it will be.
        if (!exists || !S_ISLNK(info.st_mode)) {
            if (known && exists)
                known->add(next.native());
            done = std::move(next);
            continue;
        }
        // Forty links are followed and the next one gives up, which is what ends a loop of links.
        if (++hops > linkHopLimit)
            return std::nullopt;
        const fs::path target = fs::read_symlink(next, ec);
        if (ec)
            return std::nullopt;
        std::vector<std::string> parts;
        for (const auto& piece : target.relative_path())
            parts.push_back(piece.string());
        // The target's names go before those still waiting. A relative target continues from done,
        // the link's own folder; an absolute one starts again at the root.
        rest.insert(rest.begin(), parts.begin(), parts.end());
        if (target.is_absolute())
            done = target.root_path();
    }
    return done;
}

} // namespace

std::optional<std::string> resolvedPath(std::string_view path) {
    // An unmapped path such as "D:\x" has no host file to look at, so it comes back unchanged.
    if (path.empty() || !isMappedPath(path))
        return std::string(path);
    const auto resolved = resolveHost(hostPath(path));
    if (!resolved)
        return std::nullopt;
    return toSystemPath(resolved->string());
}

#endif

#ifdef _WIN32
#error "Windows drive services are not written yet"
#else

// The NUL is added explicitly, since the literal's own terminator does not become part of the
// string.
std::string logicalDriveStrings() { return std::string("C:\\") + '\0'; }

int driveType(std::string_view root) {
    if (root.size() >= 2 && (root[0] == 'C' || root[0] == 'c') && root[1] == ':')
        return 3;
    return 1;
}

std::string programDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string userConfigDirectory() {
    // A relative value is passed over like an unset one, so the result does not depend on the
    // current directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "Kestrim").string();
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return (fs::path(home) / ".config" / "Kestrim").string();
    return (fs::temp_directory_path() / "Kestrim").string();
}

bool directoryWritable(std::string_view hostDirectory) {
    return !hostDirectory.empty() && ::access(std::string(hostDirectory).c_str(), W_OK) == 0;
}

#endif

} // namespace kestrim::platform

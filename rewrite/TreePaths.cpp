/*
 * Decides whether a path lies below a directory, and derives output places from the answer. The
 * path must pass twice: by its text, which also yields the cleaned relative part, and by where the
 * system's links lead. Mirroring runs the link test again on the place it has built.
 */
#include "rewrite/TreePaths.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostSystem.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"

#include <filesystem>
#include <vector>

namespace kestrim {
namespace {

// The system, following links, also reaches the path inside the directory.
bool resolvedBelow(std::string_view directory, std::string_view path) {
    const auto dir = platform::resolvedPath(directory);
    const auto file = platform::resolvedPath(path);
    if (!dir || !file)
        return false;
    if (platform::pathsEqual(*dir, *file))
        return true;
    // The separator at the end keeps C:\site2 from passing as a path below C:\site.
    return platform::pathStartsWith(*file, endsInSeparator(*dir) ? *dir : *dir + '\\');
}

std::optional<std::string> textBelow(std::string_view directory, std::string_view path) {
    std::string dir(directory);
    if (!endsInSeparator(dir))
        dir += '\\';
    // An empty directory has become a lone backslash by now and is refused, or it would take in
    // every path that starts with one.
    if (dir.size() < 2 || !platform::pathStartsWith(path, dir))
        return std::nullopt;
    std::vector<std::string> parts;
    std::string rest(path.substr(dir.size()));
    std::size_t from = 0;
    while (from <= rest.size()) {
        std::size_t to = rest.find_first_of("\\/", from);
        if (to == npos)
            to = rest.size();
        std::string part = rest.substr(from, to - from);
        from = to + 1;
        if (part.empty() || part == ".")
            continue;
        if (part.find(':') != npos)
            return std::nullopt;
        // Climbing above the directory fails at once, even if later segments would lead back in:
        // below C:\site, img\..\a.gif gives a.gif, but img\..\..\site\a.gif is refused at the
        // second "..".
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string joined;
    for (const auto& part : parts)
        joined += (joined.empty() ? "" : "\\") + part;
    return joined;
}

} // namespace

std::optional<std::string> relativeBelow(std::string_view directory, std::string_view path) {
    auto below = textBelow(directory, path);
    // Both tests are needed: the text alone misses a link that leads out of the directory.
    if (!below || !resolvedBelow(directory, path))
        return std::nullopt;
    return below;
}

std::optional<std::string> mirroredPath(std::string_view base, std::string_view indexDir, std::string_view path) {
    if (base.empty())
        return std::nullopt;
    auto rel = relativeBelow(indexDir, path);
    // An empty remainder is the index directory itself, which names no file to mirror.
    if (!rel || rel->empty())
        return std::nullopt;
    std::string target = joinPath(base, *rel);
    // A link inside the output tree must not carry the write out of it either.
    if (!resolvedBelow(base, target))
        return std::nullopt;
    return target;
}

bool sameFile(std::string_view a, std::string_view b) {
    if (platform::pathsEqual(a, b))
        return true;
    // With the error code, a path that can't be examined counts as a different file instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::equivalent(platform::toHostPath(a), platform::toHostPath(b), ec) && !ec;
}

} // namespace kestrim

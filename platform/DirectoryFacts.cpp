/*
 * Answers where directories lie and whether they hold pages. resolvedDirectory asks the disk and
 * gives a host path with its links resolved; sameOrBelow and isRootDirectory then work on such
 * paths as text alone. holdsPageFiles takes a system path and walks the tree itself.
 */
#include "platform/DirectoryFacts.h"

#include "platform/HostPath.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace kestrim::platform {
namespace {

// Only the last extension counts, so "Index.HTML" matches and "a.html.bak" does not.
bool isPageName(const fs::path& name) {
    std::string extension = name.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == ".htm" || extension == ".html";
}

} // namespace

std::string resolvedDirectory(std::string_view systemPath) {
    std::string host = toHostPath(systemPath);
    // Stops at one character, so that the root "/" is not emptied.
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    if (host.empty())
        return {};
    std::error_code ec;
    const fs::path absolute = fs::absolute(host, ec);
    if (ec)
        return {};
    fs::path resolved = fs::weakly_canonical(absolute, ec).lexically_normal();
    if (ec)
        return {};
    // The root has no file name either and must stay as it is.
    if (!resolved.has_filename() && resolved != resolved.root_path())
        resolved = resolved.parent_path(); // "/a/b/.." folds to "/a/"
    return resolved.string();
}

bool sameOrBelow(std::string_view outer, std::string_view inner) {
    const fs::path a(outer), b(inner);
    // Compares whole names, not characters, so "/a/bc" is not below "/a/b".
    const auto aEnd = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
    return !outer.empty() && aEnd == a.end();
}

bool isRootDirectory(std::string_view resolved) {
    const fs::path p(resolved);
    return !resolved.empty() && p == p.root_path();
}

bool holdsPageFiles(std::string_view systemDirectory, std::size_t entryLimit) {
    std::error_code ec;
    const fs::path root(toHostPath(systemDirectory));
    if (!fs::is_directory(root, ec))
        return false;
    std::size_t seen = 0;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // Tested before the name, so with a limit of 2 the third entry ends the walk whatever it
        // is.
        if (++seen > entryLimit)
            return true;
        if (isPageName(it->path().filename()) && it->is_regular_file(ec))
            return true;
    }
    return false;
}

} // namespace kestrim::platform

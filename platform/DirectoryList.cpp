/*
 * Lists drives and directory entries, turning file system errors into values through
 * std::error_code. Paths pass through toHostPath on the way in and toSystemPath on the way out,
 * while entry names stay as the host gives them. The two listings treat links differently:
 * subdirectoryNames follows them, regularFileNames does not.
 */
#include "platform/DirectoryList.h"

#include "platform/HostSystem.h"
#include "platform/HostPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrim::platform {

std::vector<std::string> driveRoots() {
    const std::string list = logicalDriveStrings();
    std::vector<std::string> roots;
    for (std::size_t from = 0; from < list.size();) {
        // For "C:\" and its NUL, from is 0 and to is 3, which gives one root; from then becomes 4,
        // the list's size, and the loop ends.
        std::size_t to = list.find('\0', from);
        if (to == std::string::npos)
            to = list.size();
        if (to > from)
            roots.push_back(list.substr(from, to - from));
        from = to + 1;
    }
    return roots;
}

std::string currentDirectory() {
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (ec || current.empty()) {
        const std::vector<std::string> roots = driveRoots();
        return roots.empty() ? std::string() : roots.front();
    }
    return toSystemPath(current.string());
}

std::vector<std::string> subdirectoryNames(std::string_view directory, std::size_t limit) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(toHostPath(directory)), ec), end;
         !ec && it != end && names.size() < limit; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!name.empty() && name[0] != '.' && it->is_directory(typeError))
            names.push_back(std::move(name));
    }
    // The limit cut the listing in the order the disk gave it, so past the limit these are not the
    // alphabetically first names.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<std::string>> regularFileNames(std::string_view directory) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(fs::path(toHostPath(directory)), ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular)
            names.push_back(it->path().filename().string());
    }
    // A failed increment also ends the loop, so a partial listing is refused here; an empty
    // directory gives an empty vector instead.
    if (ec)
        return std::nullopt;
    return names;
}

} // namespace kestrim::platform

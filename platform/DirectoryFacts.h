#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Facts about directories that decide where a run may write. Paths come in system form; resolved
// paths go out in host form.
namespace kestrim::platform {

// The directory with "." and ".." folded and every link of its existing part resolved, in host
// form; "" when it cannot be resolved.
std::string resolvedDirectory(std::string_view systemPath);

// `inner` is `outer` or lies below it; both resolved.
bool sameOrBelow(std::string_view outer, std::string_view inner);

// The resolved directory is the root of its file system tree ("/", "C:\").
bool isRootDirectory(std::string_view resolved);

// A regular file named *.htm or *.html (any case) lies in the directory or below it (links to
// directories are not followed). A walk that meets more than `entryLimit` entries gives up and
// answers true, as a directory too large to know is not taken for empty.
bool holdsPageFiles(std::string_view systemDirectory, std::size_t entryLimit = 100000);

} // namespace kestrim::platform

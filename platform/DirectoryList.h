#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the directory chooser's lists show: the drives and the directories of the host. Paths come
// and go in system form.
namespace kestrim::platform {

// The roots of the logical drives, such as "C:\", in the order the system lists them.
std::vector<std::string> driveRoots();

// The process's current directory; the first drive's root when the system cannot tell it.
std::string currentDirectory();

// The directories directly inside `directory`, by name, sorted; names that begin with a dot
// (hidden on this host) are left out. At most `limit` names, so that a huge directory cannot make
// the list grow without bound; empty when the directory cannot be read.
std::vector<std::string> subdirectoryNames(std::string_view directory, std::size_t limit = 5000);

// The names of the regular files directly inside `directory` (a link, even to a file, is none),
// unsorted; nullopt when the directory cannot be listed.
std::optional<std::vector<std::string>> regularFileNames(std::string_view directory);

} // namespace kestrim::platform

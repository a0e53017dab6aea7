#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the host tells of its paths, its drives and the program's own directories. Paths in the
// system form; none of these functions writes anything or throws.
namespace kestrim::platform {

// The longest page the program reads. A page is text that a person wrote; a larger file linked
// as a page (a disk image, a video named .htm) would only fill the memory.
inline constexpr std::uint64_t pageByteLimit = std::uint64_t{64} << 20;

// The system can name the path: its host form is shorter than the longest path the system takes.
bool withinPathLimit(std::string_view path);

// The path the system reaches when it follows `path`: every link on the way (a dangling one too)
// replaced by what it points to and "." and ".." taken in their order, the part below the deepest
// existing name kept as written. System form; nullopt for a loop of links. Containment checks
// compare these, so a folder link inside a site that points elsewhere counts as elsewhere.
std::optional<std::string> resolvedPath(std::string_view path);

// The logical drives as the system lists them: roots such as "C:\", each followed by a NUL.
std::string logicalDriveStrings();
// The system's drive type code of a root such as "C:\": 2 removable, 3 fixed, 4 remote,
// 5 cdrom, 6 ramdisk, 1 no such root, 0 unknown.
int driveType(std::string_view root);

// Host-form directories for the program itself.
std::string programDirectory();
// The user's own directory for Kestrim's settings: $XDG_CONFIG_HOME/Kestrim, else ~/.config/Kestrim.
std::string userConfigDirectory();
bool directoryWritable(std::string_view hostDirectory);

} // namespace kestrim::platform

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File services in the system path form. Every function maps its paths through HostPath and
// reports failure as a value; none throws.
namespace kestrim::platform {

// The open-for-existence test: a regular file that can be opened for reading. Directories fail.
bool canOpenFile(std::string_view path);

// A directory listing of the path yields a name: an existing file or directory, a directory
// given with a trailing backslash, or a wildcard pattern ("*", "?") that matches an entry.
bool listingFindsName(std::string_view path);

bool isDirectory(std::string_view path);
std::optional<std::uint64_t> fileLength(std::string_view path);
// The length of a file canOpenFile accepts, learnt by that same open; nullopt when it refuses.
std::optional<std::uint64_t> openableFileLength(std::string_view path);
std::optional<std::string> readFileBytes(std::string_view path);

// The longest page the program reads. A page is text that a person wrote; a larger file linked
// as a page (a disk image, a video named .htm) would only fill the memory.
inline constexpr std::uint64_t pageByteLimit = std::uint64_t{64} << 20;
// readFileBytes for a file of at most `limit` bytes; nullopt for a longer one, which is not read.
// The read never goes past the length the open learnt, so a file that grows meanwhile is not
// read past the limit either.
std::optional<std::string> readFileBytes(std::string_view path, std::uint64_t limit);

// Copies a file, replacing the target; the copy keeps the source's modification time.
bool copyFile(std::string_view source, std::string_view target);
bool deleteFile(std::string_view path);
// Creates one directory; its parent must exist.
bool makeDirectory(std::string_view path);
// The directory holds a regular file whose name equals the name, letter case ignored.
bool holdsFileNamedLike(std::string_view directory, std::string_view name);
// The system can name the path: its host form is shorter than the longest path the system takes.
bool withinPathLimit(std::string_view path);

// The path the system reaches when it follows `path`: every link on the way (a dangling one too)
// replaced by what it points to and "." and ".." taken in their order, the part below the deepest
// existing name kept as written. System form; nullopt for a loop of links. Containment checks
// compare these, so a folder link inside a site that points elsewhere counts as elsewhere.
std::optional<std::string> resolvedPath(std::string_view path);

// Writes the bytes to a temporary file beside the target, then renames it over the target, so a
// failure never leaves the target empty or half-written. An existing target keeps its permissions.
// A target that is a link is written through: its resolved file is replaced and the link stays.
bool writeFileAtomic(std::string_view path, std::string_view bytes);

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

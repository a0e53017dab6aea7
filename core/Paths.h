#pragma once
#include "platform/Files.h"

#include <optional>
#include <string>
#include <string_view>

// Path helpers on the system form (drive letter, colon, backslashes). Pages may write forward
// slashes, so most helpers accept both separators. Comparisons ignore case.
namespace kestrim {

std::string fileNamePart(std::string_view path);
std::string stripColonSuffix(std::string_view path);
// The directory of the path: the text before its last separator, or the path itself when it names
// an existing directory (or a pattern that matches a name).
std::string directoryPart(const platform::Files& files, std::string_view path);
std::string joinPath(std::string_view directory, std::string_view name);
// The same parts as views into the path, and the join appended to a text being built, for callers
// that resolve many paths and would otherwise make a string of every step.
std::string_view fileNameView(std::string_view path);
std::string_view withoutColonSuffix(std::string_view path);
void appendJoinedPath(std::string& out, std::string_view directory, std::string_view name);
std::string stripExtension(std::string_view name);
std::string extensionPart(std::string_view name);
bool endsInSeparator(std::string_view path);

// The existence test by open: false for empty paths, wildcard patterns and directories; true,
// without touching the drive, for any path on the floppy drives A: and B:.
bool fileExists(const platform::Files& files, std::string_view path);
// fileExists's answer for the paths it settles without opening anything (empty paths, wildcard
// patterns, the floppy drives); nullopt for every other path.
std::optional<bool> existsWithoutOpening(std::string_view path);
// A directory listing of the path yields a name (a directory, a file, a matching pattern).
bool existsByListing(const platform::Files& files, std::string_view path);
// The whole page as text; the empty text when it cannot be read or is longer than
// platform::pageByteLimit (the scan refuses such a page with pageTooLargeText).
std::string readWholeFile(const platform::Files& files, std::string_view path);

} // namespace kestrim

/*
 * Cuts paths into names, directories and extensions, joins them, and tests whether they exist. The
 * cutting treats lastOccurrence's result as a position counted from 1, with 0 for no match, so
 * substr(p) starts just after the separator and substr(0, p - 1) ends just before it. Of the
 * cutting functions only directoryPart asks the drive, as it must tell a directory from a file.
 */
#include "core/Paths.h"

#include "core/Text.h"
#include "platform/HostSystem.h"

namespace kestrim {

bool endsInSeparator(std::string_view path) { return !path.empty() && path.back() == '\\'; }

std::string fileNamePart(std::string_view path) { return std::string(fileNameView(path)); }

std::string_view fileNameView(std::string_view path) {
    if (path.empty())
        return {};
    std::size_t p = lastOccurrence(path, "\\");
    if (p == 0)
        p = lastOccurrence(path, "/");
    if (p == 0)
        return path;
    return path.substr(p);
}

std::string stripColonSuffix(std::string_view path) { return std::string(withoutColonSuffix(path)); }

// When ":\" occurs, the cut is at the next colon after it: C:\a.gif:2 gives C:\a.gif. Otherwise
// the first colon cuts only when a number above 0 follows, so a.gif:2 gives a.gif.
std::string_view withoutColonSuffix(std::string_view path) {
    std::size_t r = path.find(':');
    if (r == npos) // most paths: one search settles them
        return path;
    std::size_t q = path.find(":\\");
    if (q != npos) {
        r = path.find(':', q + 1);
        return r == npos ? path : path.substr(0, r);
    }
    return leadingNumber(path.substr(r + 1)) > 0 ? path.substr(0, r) : path;
}

std::string directoryPart(const platform::Files& files, std::string_view path) {
    const std::string s = stripColonSuffix(path);
    std::size_t p = lastOccurrence(s, "/");
    if (p == 0)
        p = lastOccurrence(s, "\\");
    std::string result;
    if (p > 0) {
        // What a listing finds but does not open is a directory or a pattern, and is kept, less a
        // closing backslash or the part from "\*". A path on A: or B: without a star counts as a
        // file, so its last part is cut off.
        if (!fileExists(files, s) && existsByListing(files, s)) {
            std::size_t star = s.find("\\*");
            if (endsInSeparator(s))
                result = s.substr(0, s.size() - 1);
            else if (star != npos)
                result = s.substr(0, star);
            else
                result = s;
        } else {
            result = s.substr(0, p - 1);
        }
    } else {
        std::size_t colon = s.find(':');
        result = colon == npos ? std::string() : s.substr(0, colon + 1);
    }
    // C:\a.htm is cut to C:, which alone means the drive's current directory; the backslash makes
    // it the root.
    if (result.size() == 2 && result[1] == ':')
        result += '\\';
    return result;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string joined;
    appendJoinedPath(joined, directory, name);
    return joined;
}

// Neither view may point into out, since appending can move its text.
void appendJoinedPath(std::string& out, std::string_view directory, std::string_view name) {
    out.append(directory);
    if (endsInSeparator(directory)) {
        if (!name.empty() && name.front() != '\\')
            out.append(name);
        else if (name.size() > 2)
            out.append(name.substr(1));
        return;
    }
    // An empty name still gets the separator, so C:\site becomes C:\site\, while an empty
    // directory leaves the name as it is.
    if (!directory.empty() && (name.empty() || name.front() != '\\'))
        out += '\\';
    out.append(name);
}

std::string stripExtension(std::string_view name) {
    std::size_t p = lastOccurrence(name, ".");
    return std::string(p > 0 ? name.substr(0, p - 1) : name);
}

std::string extensionPart(std::string_view name) {
    std::size_t p = lastOccurrence(name, ".");
    // In a.gif p is 2 and the result is gif, without the dot; a name with no dot, or with its last
    // one at the end, has no extension.
    if (p == 0 || p == name.size())
        return {};
    return std::string(name.substr(p));
}

bool fileExists(const platform::Files& files, std::string_view path) {
    if (const std::optional<bool> known = existsWithoutOpening(path))
        return *known;
    return files.canOpen(path);
}

std::optional<bool> existsWithoutOpening(std::string_view path) {
    if (path.empty() || path.find('*') != npos)
        return false;
    if (startsWithNoCase(path, "A:") || startsWithNoCase(path, "B:"))
        return true;
    return std::nullopt;
}

bool existsByListing(const platform::Files& files, std::string_view path) { return files.listingFindsName(path); }

std::string readWholeFile(const platform::Files& files, std::string_view path) {
    return files.readBytes(path, platform::pageByteLimit).value_or(std::string());
}

} // namespace kestrim

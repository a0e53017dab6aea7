#include "scan/Resolve.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "scan/FileReferences.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kestrim::scan {
namespace {

// Each leading ".." of the reference's directory climbs one level of the base. Once the base has
// no backslash left it stays as it is (the drive), and only the reference is shortened.
void climb(std::string_view& dir, std::string_view& base) {
    bool baseCanClimb = true;
    while (dir.starts_with("..")) {
        dir.remove_prefix(std::min<std::size_t>(3, dir.size()));
        if (!baseCanClimb)
            continue;
        const std::size_t cut = base.rfind('\\');
        if (cut == std::string_view::npos)
            baseCanClimb = false;
        else
            base = base.substr(0, cut);
    }
}

// The text before the reference's last separator, or its drive ("C:") when it has none.
std::string_view directoryText(std::string_view reference) {
    const std::string_view s = withoutColonSuffix(reference);
    std::size_t p = s.rfind('/');
    if (p == std::string_view::npos)
        p = s.rfind('\\');
    if (p != std::string_view::npos)
        return s.substr(0, p);
    const std::size_t colon = s.find(':');
    return colon == std::string_view::npos ? std::string_view() : s.substr(0, colon + 1);
}

bool isBareDrive(std::string_view dir) { return dir.size() == 2 && dir[1] == ':'; }

// A separator followed by a dot or by another separator: the only paths dropDotSegments changes.
// High bit set in each byte of the word that equals c, and in no other.
std::uint64_t bytesEqual(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & low7) + low7) | x) & ~low7;
}

// Eight positions a step: the test runs on every path the scan resolves.
bool holdsDotOrEmptySegment(std::string_view path) {
    std::size_t i = 0;
    for (; i + 9 <= path.size(); i += 8) {
        std::uint64_t here = 0;
        std::uint64_t next = 0;
        std::memcpy(&here, path.data() + i, 8);
        std::memcpy(&next, path.data() + i + 1, 8);
        if (bytesEqual(here, '\\') & (bytesEqual(next, '.') | bytesEqual(next, '\\')))
            return true;
    }
    for (; i + 1 < path.size(); ++i)
        if (path[i] == '\\' && (path[i + 1] == '.' || path[i + 1] == '\\'))
            return true;
    return false;
}

// Drops "." segments and empty ones (repeated separators), and lets each ".." take the segment
// before it, never the first one (the drive): a page that links itself as "./index.htm" is then
// one page, not a new path per visit. A trailing separator (a directory reference) stays.
void dropDotSegments(std::string& path) {
    if (!holdsDotOrEmptySegment(path))
        return;
    const bool trailing = endsInSeparator(path);
    std::vector<std::string_view> kept;
    const std::string_view whole(path);
    std::size_t from = 0;
    for (bool first = true; from <= whole.size(); first = false) {
        std::size_t to = whole.find('\\', from);
        if (to == std::string_view::npos)
            to = whole.size();
        const std::string_view part = whole.substr(from, to - from);
        from = to + 1;
        if (first)
            kept.push_back(part);
        else if (part == "..") {
            if (kept.size() > 1)
                kept.pop_back();
        } else if (!part.empty() && part != ".")
            kept.push_back(part);
    }
    std::string joined;
    joined.reserve(path.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            joined += '\\';
        joined.append(kept[i]);
    }
    if (trailing && !endsInSeparator(joined))
        joined += '\\';
    path = std::move(joined);
}

// A control character (a NUL above all) cuts or bends a name on its way to the file system, so
// that a reference would name another file than the one written: such a reference names none.
bool holdsControlCharacter(std::string_view reference) {
    return std::any_of(reference.begin(), reference.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

} // namespace

PageTarget::PageTarget(SiteState& state, const platform::Files& fileSystem, std::string_view pagePath)
    : site(state), files(fileSystem), page(pagePath), base(directoryPart(files, pagePath)), recorded(own_) {}

// For an existing file directoryPart gives the text before the last separator, which is what
// referenceDirectory computes; it differs only for a path with a stray colon, which
// directoryPart cuts to another path whose existence is not known.
PageTarget::PageTarget(SiteState& state, const platform::Files& fileSystem, std::string_view pagePath,
                       bool pageIsAFile, RecordedReferences& room)
    : site(state), files(fileSystem), page(pagePath),
      base(pageIsAFile && stripColonSuffix(pagePath) == pagePath ? referenceDirectory(pagePath)
                                                                 : directoryPart(files, pagePath)),
      recorded(room) {
    recorded.clear();
}

std::string referenceDirectory(std::string_view reference) {
    std::string dir(directoryText(reference));
    if (isBareDrive(dir))
        dir += '\\';
    return dir;
}

namespace {

// The path is built in `resolved` from views of the reference and the base.
void resolveInto(std::string& resolved, std::string_view reference, std::string_view base) {
    resolved.clear();
    // quotes and blanks do not care about the separators
    const std::string_view stripped = stripQuotesView(reference);
    if (stripped.size() >= 2 && stripped[1] == ':') {
        resolved.assign(stripped);
        std::replace(resolved.begin(), resolved.end(), '/', '\\');
        dropDotSegments(resolved);
        return;
    }
    // The reference with backslashes, in room kept from one reference to the next.
    thread_local std::string room;
    std::string& r = room;
    r.assign(stripped);
    std::replace(r.begin(), r.end(), '/', '\\');
    // A prefix of r, so never a bare drive (which referenceDirectory would end with a backslash):
    // a reference with a drive has just been handled.
    std::string_view rest = directoryText(r);
    std::string_view climbed = base;
    climb(rest, climbed);
    resolved.reserve(climbed.size() + r.size() + 2);
    resolved.append(climbed);
    resolved += '\\';
    appendJoinedPath(resolved, rest, fileNameView(r));
    // What comes from r has backslashes already, and a base seldom holds a slash.
    if (climbed.find('/') != std::string_view::npos)
        std::replace(resolved.begin(), resolved.begin() + static_cast<std::ptrdiff_t>(climbed.size()), '/', '\\');
    dropDotSegments(resolved);
}

void resolveFileReferenceInto(std::string& path, const platform::Files& files, std::string_view reference,
                              std::string_view base) {
    resolveInto(path, reference, base);
    if (reference.find('%') == std::string_view::npos)
        return;
    const std::string decoded = percentDecoded(reference);
    if (decoded == reference || holdsControlCharacter(decoded) || fileExists(files, path))
        return;
    std::string decodedPath = resolveAgainst(decoded, base);
    if (fileExists(files, decodedPath))
        path = std::move(decodedPath);
}

} // namespace

std::string resolveAgainst(std::string_view reference, std::string_view base) {
    std::string resolved;
    resolveInto(resolved, reference, base);
    return resolved;
}

std::string resolveFileReference(const platform::Files& files, std::string_view reference, std::string_view base) {
    std::string path;
    resolveFileReferenceInto(path, files, reference, base);
    return path;
}

bool namedWithEscapes(const ResourceEntry& row) {
    if (row.reference.str().find('%') == std::string::npos)
        return false;
    const std::string base = referenceDirectory(row.page.str());
    return resolveAgainst(row.reference, base) != row.path &&
           resolveAgainst(percentDecoded(row.reference), base) == row.path;
}

void addResource(const PageTarget& target, std::string_view reference, ResourceKind kind) {
    if (holdsControlCharacter(reference))
        return;
    // The row takes currentPage, so a repeat is a no-op only while that is the target's page.
    if (target.page == target.site.currentPage && !target.recorded.resources.insert(reference))
        return;
    // Resolved in room kept from one reference to the next: the row shares the text of the
    // file's first row, so the resolved path seldom needs a string of its own.
    thread_local std::string path;
    resolveFileReferenceInto(path, target.files, reference, target.base);
    target.site.appendResourceIfNew(path, target.page, reference, kind);
}

void addPage(const PageTarget& target, std::string_view reference) {
    if (holdsControlCharacter(reference))
        return;
    if (!target.recorded.pages.insert(reference))
        return;
    target.site.appendPageIfNew(resolveFileReference(target.files, reference, target.base));
}

} // namespace kestrim::scan

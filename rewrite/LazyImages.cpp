/*
 * Adds the lazy loading attributes by working out offsets first and splicing afterwards.
 * lazyInsertionPoints maps each edited value to the IMG tag around it, drops early tags and tags
 * already marked, and returns ascending offsets. insertLazyAttributes depends on that order, since
 * it copies the text between the offsets in a single pass.
 */
#include "rewrite/LazyImages.h"

#include "core/Text.h"

#include <algorithm>
#include <set>

namespace kestrim {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// "<img" followed by a blank, "/" or ">".
bool opensImgTag(std::string_view text, std::size_t at) {
    constexpr std::size_t length = 4;
    // An "<img" at the very end of the text is refused, which also keeps the read of text[at +
    // length] below in range.
    if (at + length >= text.size() || !startsWithNoCase(text.substr(at), "<img"))
        return false;
    const char next = text[at + length];
    return isBlank(next) || next == '/' || next == '>';
}

std::vector<std::size_t> imgTagStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = text.find('<'); at != npos; at = text.find('<', at + 1))
        if (opensImgTag(text, at))
            starts.push_back(at);
    return starts;
}

// An attribute named "loading" between the tag's start and its ">": after a blank, followed by
// "=", a blank or the end of the tag.
bool holdsLoadingAttribute(std::string_view tag) {
    constexpr std::string_view name = "loading";
    for (std::size_t at = findNoCase(tag, name); at != npos; at = findNoCase(tag, name, at + 1)) {
        const std::size_t end = at + name.size();
        // Both neighbours must exist before they are read. In "data-loading=" the character before
        // the match is "-", so that attribute does not count.
        if (at == 0 || !isBlank(tag[at - 1]) || end >= tag.size())
            continue;
        if (tag[end] == '=' || isBlank(tag[end]) || tag[end] == '>' || tag[end] == '/')
            return true;
    }
    return false;
}

// Where the attributes go: before the tag's ">", or before a "/>" that stands apart from the last
// value (before the blank that parts them, when there is one).
std::size_t insertionPoint(std::string_view text, std::size_t close) {
    if (close < 2 || text[close - 1] != '/')
        return close;
    // In <img src="a.gif" /> the ">" is at 18 and the blank at 16, so 16 is returned. The added
    // text brings its own leading blank, and the old one still parts it from "/>".
    if (isBlank(text[close - 2]))
        return close - 2;
    // After an unquoted value, as in <img src=pics/>, the slash belongs to the value, so the
    // attributes go after it.
    return text[close - 2] == '"' || text[close - 2] == '\'' ? close - 1 : close;
}

} // namespace

std::vector<std::size_t> lazyInsertionPoints(std::string_view text, const std::vector<EditedValue>& values) {
    const std::vector<std::size_t> starts = imgTagStarts(text);
    // Two values in one tag yield the same offset, and the set keeps it once and in ascending
    // order.
    std::set<std::size_t> points; // insertion points, one per tag
    for (const EditedValue& value : values) {
        // Position 0 has no room for a "<" before it, and position - 1 would wrap around.
        if (value.position == 0 || value.position + value.length > text.size())
            continue;
        const std::size_t open = text.rfind('<', value.position - 1);
        const std::size_t close = text.find('>', value.position + value.length);
        // The nearest "<" may open another kind of tag; it is then absent from starts and the
        // value is skipped.
        const auto start = std::lower_bound(starts.begin(), starts.end(), open);
        if (open == npos || close == npos || start == starts.end() || *start != open)
            continue;
        // The index in starts is the tag's rank on the page: with a limit of 2, ranks 0 and 1 stay
        // eager and rank 2 is the first marked.
        if (static_cast<std::size_t>(start - starts.begin()) < eagerImagesPerPage)
            continue;
        if (!holdsLoadingAttribute(text.substr(open, close - open + 1)))
            points.insert(insertionPoint(text, close));
    }
    return {points.begin(), points.end()};
}

std::string insertLazyAttributes(std::string_view text, const std::vector<std::size_t>& points) {
    std::string out;
    out.reserve(text.size() + points.size() * lazyAttributes.size());
    std::size_t copied = 0;
    for (const std::size_t point : points) {
        // Points must ascend and lie within the text, or this length would wrap around.
        out.append(text.substr(copied, point - copied));
        out.append(lazyAttributes);
        copied = point;
    }
    out.append(text.substr(copied));
    return out;
}

std::string markLazyImages(std::string_view text, const std::vector<EditedValue>& values) {
    return insertLazyAttributes(text, lazyInsertionPoints(text, values));
}

std::vector<std::size_t> leadingImgTags(std::string_view text, std::size_t count) {
    std::vector<std::size_t> starts;
    for (std::size_t at = text.find('<'); at != npos && starts.size() < count; at = text.find('<', at + 1))
        if (opensImgTag(text, at))
            starts.push_back(at);
    return starts;
}

} // namespace kestrim

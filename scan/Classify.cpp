#include "scan/Classify.h"

#include "core/Text.h"

#include <string>

namespace kestrim::scan {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The value with its ASCII letters lowered, in room kept from one value to the next: each value
// is searched for several names, and a search of the lowered text is a plain one.
std::string_view lowered(std::string_view value) {
    thread_local std::string room;
    room.clear();
    appendLowered(room, value);
    return room;
}

// A value (in lower case) that names something outside the site: any "scheme://" address (http,
// https, ftp...), a protocol-relative "//host" address, or a "data:" or "javascript:" value. The
// page never fetches these from the local disk, so they are neither resources nor pages.
bool isOutsideLowered(std::string_view value) {
    return value.find("://") != npos || value.starts_with("//") || value.starts_with("data:") ||
           value.starts_with("javascript:");
}

} // namespace

Find classifySource(std::string_view value) {
    if (value.empty())
        return Find::Nothing;
    const std::string_view v = lowered(value);
    const bool outside = isOutsideLowered(v);
    const bool page = v.find(".htm") != npos; // ".html" contains ".htm"
    if (!outside && !page)
        return Find::Resource;
    if (page && !outside && v.find("www") == npos)
        return Find::Page;
    return Find::Nothing;
}

Find classifyLink(std::string_view value) {
    if (value.empty())
        return Find::Nothing;
    const std::string_view v = lowered(value);
    if (isOutsideLowered(v) || v.find("www") != npos || v.find("mailto") != npos || v.front() == '#')
        return Find::Nothing;
    return v.find(".htm") != npos ? Find::Page : Find::Resource;
}

} // namespace kestrim::scan

#include "scan/Classify.h"

#include "core/Text.h"

namespace kestrim::scan {

bool isOutsideAddress(std::string_view value) {
    return containsNoCase(value, "://") || value.starts_with("//") || startsWithNoCase(value, "data:") ||
           startsWithNoCase(value, "javascript:");
}

Find classifySource(std::string_view value) {
    if (value.empty())
        return Find::Nothing;
    const bool outside = isOutsideAddress(value);
    const bool page = containsNoCase(value, ".htm"); // ".html" contains ".htm"
    if (!outside && !page)
        return Find::Resource;
    if (page && !outside && !containsNoCase(value, "www"))
        return Find::Page;
    return Find::Nothing;
}

Find classifyLink(std::string_view value) {
    if (value.empty() || isOutsideAddress(value) || containsNoCase(value, "www") ||
        containsNoCase(value, "mailto") || value.front() == '#')
        return Find::Nothing;
    return containsNoCase(value, ".htm") ? Find::Page : Find::Resource;
}

} // namespace kestrim::scan

/*
 * Finds how large the pages show each selected image and works out how far a picture can be scaled
 * down for that. DisplayedSizes::of looks up the reference of each selected image row in its
 * page's text and hands the size in the tag around it to add, which merges the showings under the
 * image's path key. fittedSize then turns such a merged size and the picture's real size into the
 * size to write.
 */
#include "rewrite/DisplayedSizes.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/PathCompare.h"
#include "rewrite/TagEdits.h"
#include "scan/PageScan.h"

#include <algorithm>
#include <cmath>

namespace kestrim {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The value of the attribute `name` (a whole name: after a blank), quoted or not, blanks allowed
// around "="; nullopt when the tag has none.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    // A hit must stand after a blank and before "=", or the search goes on behind it: in
    // data-width="9" width="80" the first hit follows a hyphen, and the second gives 80.
    for (std::size_t at = findNoCase(tag, name); at != npos; at = findNoCase(tag, name, at + 1)) {
        if (at == 0 || !isBlank(tag[at - 1]))
            continue;
        std::size_t p = at + name.size();
        while (p < tag.size() && isBlank(tag[p]))
            ++p;
        if (p >= tag.size() || tag[p] != '=')
            continue;
        ++p;
        while (p < tag.size() && isBlank(tag[p]))
            ++p;
        if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
            const std::size_t end = tag.find(tag[p], p + 1);
            return end == npos ? std::nullopt : std::optional(tag.substr(p + 1, end - p - 1));
        }
        std::size_t end = p;
        while (end < tag.size() && !isBlank(tag[end]) && tag[end] != '>')
            ++end;
        return tag.substr(p, end - p);
    }
    return std::nullopt;
}

// A whole number of pixels from 1 to 30000, blanks around it allowed.
std::optional<int> pixels(std::optional<std::string_view> value) {
    if (!value)
        return std::nullopt;
    std::string_view v = *value;
    while (!v.empty() && isBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && isBlank(v.back()))
        v.remove_suffix(1);
    // Five digits are enough for 30000 and keep std::stoi from overflowing; the digit test refuses
    // "50%", "-1" and "1.5".
    if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != npos)
        return std::nullopt;
    const int n = std::stoi(std::string(v));
    return n >= 1 && n <= 30000 ? std::optional(n) : std::nullopt;
}

} // namespace

std::optional<PixelSize> tagPixelSize(std::string_view tag) {
    const auto width = pixels(attribute(tag, "WIDTH"));
    const auto height = pixels(attribute(tag, "HEIGHT"));
    if (!width || !height)
        return std::nullopt;
    return PixelSize{*width, *height};
}

DisplayedSizes DisplayedSizes::of(const SiteState& site, const platform::Files& files) {
    DisplayedSizes sizes;
    std::unordered_map<std::string, std::string> pages; // stripped page texts by path key
    for (const ResourceEntry& row : site.resourceTable) {
        if (row.empty() || !row.selected || row.kind != ResourceKind::Image || row.reference.empty())
            continue;
        auto [page, added] = pages.try_emplace(platform::pathKey(row.page));
        // Without the stripping, a tag that is commented out would count as a showing.
        if (added)
            page->second = scan::stripComments(readWholeFile(files, row.page));
        const std::string& text = page->second;
        bool named = false;
        const ReferenceCase letterCase = hostReferenceCase();
        for (std::size_t at = findAttributeValue(text, row.reference, 0, letterCase); at != npos;
             at = findAttributeValue(text, row.reference, at + row.reference.size(), letterCase)) {
            sizes.add(row.path, tagPixelSize(enclosingTag(text, at)));
            named = true;
        }
        // A reference not found in the page's text counts as a showing of unknown size, so the
        // image is left unfitted rather than made too small.
        if (!named)
            sizes.add(row.path, std::nullopt);
    }
    return sizes;
}

// Having no size is final: once a showing had none, later sizes change nothing. Otherwise width
// and height grow separately, so 200x50 and then 100x80 give 200x80, which holds both.
void DisplayedSizes::add(const std::string& path, std::optional<PixelSize> shown) {
    auto [known, added] = byPath_.try_emplace(platform::pathKey(path), shown);
    if (added || !known->second)
        return;
    if (!shown)
        known->second = std::nullopt;
    else
        known->second = PixelSize{std::max(known->second->width, shown->width),
                                  std::max(known->second->height, shown->height)};
}

std::optional<PixelSize> DisplayedSizes::largest(const std::string& path) const {
    const auto known = byPath_.find(platform::pathKey(path));
    return known == byPath_.end() ? std::nullopt : known->second;
}

std::optional<PixelSize> fittedSize(PixelSize natural, PixelSize shown) {
    if (natural.width <= 0 || natural.height <= 0 || shown.width <= 0 || shown.height <= 0)
        return std::nullopt;
    // 1200x800 shown at 300x100 has the ratios 600/1200 = 0.5 and 200/800 = 0.25; the larger, 0.5,
    // gives 600x400. A ratio of 1 or more would not shrink the picture, so there is no fitted
    // size.
    const double scale = std::max(static_cast<double>(screenDensity) * shown.width / natural.width,
                                  static_cast<double>(screenDensity) * shown.height / natural.height);
    if (scale >= 1)
        return std::nullopt;
    const PixelSize fitted{std::max(1, static_cast<int>(std::lround(natural.width * scale))),
                           std::max(1, static_cast<int>(std::lround(natural.height * scale)))};
    if (fitted == natural)
        return std::nullopt;
    return fitted;
}

} // namespace kestrim

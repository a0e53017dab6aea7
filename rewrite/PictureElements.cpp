#include "rewrite/PictureElements.h"

#include "core/Text.h"

#include <algorithm>
#include <utility>

namespace kestrim {
namespace {

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The name of the tag that opens at `open` ("<img" gives "img"), in lower case.
std::string tagNameAt(std::string_view text, std::size_t open) {
    std::size_t end = open + 1;
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    return lowerCopy(text.substr(open + 1, end - open - 1));
}

// The name of the attribute whose value starts at `value`, in lower case; "" when there is none.
std::string attributeNameBefore(std::string_view text, std::size_t value) {
    std::size_t i = value;
    if (i > 0 && (text[i - 1] == '"' || text[i - 1] == '\''))
        --i;
    while (i > 0 && isBlank(text[i - 1]))
        --i;
    if (i == 0 || text[i - 1] != '=')
        return {};
    --i;
    while (i > 0 && isBlank(text[i - 1]))
        --i;
    const std::size_t end = i;
    while (i > 0 && isNameChar(text[i - 1]))
        --i;
    return lowerCopy(text.substr(i, end - i));
}

// The tag that opens at `open` follows a <source> or <picture> tag: it is offered already.
bool offeredAlready(std::string_view text, std::size_t open) {
    std::size_t i = open;
    while (i > 0 && isBlank(text[i - 1]))
        --i;
    if (i == 0 || text[i - 1] != '>')
        return false;
    const std::size_t before = text.rfind('<', i - 1);
    if (before == std::string_view::npos)
        return false;
    const std::string name = tagNameAt(text, before);
    return name == "source" || name == "picture";
}

// A link as a srcset value takes it: blanks and commas part a srcset's candidates, and a quote
// would end the value.
std::string srcsetValue(std::string_view link) {
    std::string value;
    for (const char c : link) {
        if (c == ' ')
            value += "%20";
        else if (c == ',')
            value += "%2C";
        else if (c == '"')
            value += "%22";
        else
            value += c;
    }
    return value;
}

std::string openingOf(const std::vector<PictureSource>& sources) {
    std::string opening = "<picture>";
    for (const PictureSource& source : sources)
        opening += std::string("<source type=\"") + mimeTypeOf(source.format) + "\" srcset=\"" +
                   srcsetValue(source.link) + "\">";
    return opening;
}

// The tag that opens at `open` is named `name`, letter case ignored.
bool tagNamed(std::string_view text, std::size_t open, std::string_view name) {
    const std::size_t after = open + 1 + name.size();
    return after < text.size() && (isBlank(text[after]) || text[after] == '>' || text[after] == '/') &&
           equalsNoCase(text.substr(open + 1, name.size()), name);
}

} // namespace

std::size_t offerSources(ShieldedPage& page, std::string_view link, const std::vector<PictureSource>& sources,
                         ReferenceCase letterCase) {
    if (sources.empty() || link.empty())
        return 0;
    const std::string& searched = page.searched();
    std::vector<std::pair<std::size_t, std::size_t>> tags; // where each tag to wrap opens and ends
    for (std::size_t at = findPictureValue(searched, link, 0, letterCase); at != npos;
         at = findPictureValue(searched, link, at + link.size(), letterCase)) {
        const std::size_t open = searched.rfind('<', at - 1);
        const std::size_t close = searched.find('>', at);
        if (close == npos)
            break;
        if (tagNameAt(searched, open) == "img" && attributeNameBefore(searched, at) == "src" &&
            !offeredAlready(searched, open) && (tags.empty() || tags.back().second <= open))
            tags.emplace_back(open, close + 1);
    }
    const std::string opening = openingOf(sources);
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        page.insert(it->second, "</picture>");
        page.insert(it->first, opening);
    }
    return tags.size();
}

bool removePictureElements(ShieldedPage& page) {
    const std::string& searched = page.searched();
    bool removed = false;
    for (std::size_t at = findNoCase(searched, "<picture"); at != npos; at = findNoCase(searched, "<picture", at)) {
        if (!tagNamed(searched, at, "picture")) {
            at += 1;
            continue;
        }
        const std::size_t end = findNoCase(searched, "</picture", at);
        const std::size_t close = end == npos ? npos : searched.find('>', end);
        if (close == npos)
            break;
        page.replace(at, close + 1, "");
        removed = true;
    }
    return removed;
}

} // namespace kestrim

#include "rewrite/TagEdits.h"

#include "core/Paths.h"
#include "core/Text.h"

#include <algorithm>

namespace kestrim {
namespace {

std::string wholeNumber(double value) { return std::to_string(roundHalfEven(value)); }

bool insertBeforeTagEnd(std::string& text, std::size_t position, const std::string& attribute) {
    const std::size_t end = text.find('>', position);
    if (end == npos)
        return false;
    text.insert(end, attribute);
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool isQuote(char c) { return c == '"' || c == '\''; }

} // namespace

bool isWholeAttributeValue(std::string_view text, std::size_t position, std::size_t length) {
    const std::size_t end = position + length;
    if (end > text.size())
        return false;
    if (end < text.size() && !isQuote(text[end]) && !isBlank(text[end]) && text[end] != '>')
        return false;
    std::size_t before = position;
    while (before > 0 && isBlank(text[before - 1]))
        --before;
    if (before > 0 && isQuote(text[before - 1])) {
        --before;
        while (before > 0 && isBlank(text[before - 1]))
            --before;
    }
    return before > 0 && text[before - 1] == '=';
}

std::size_t findAttributeValue(std::string_view text, std::string_view value, std::size_t from) {
    if (value.empty())
        return npos;
    for (std::size_t at = findNoCase(text, value, from); at != npos; at = findNoCase(text, value, at + 1)) {
        if (isWholeAttributeValue(text, at, value.size()))
            return at;
    }
    return npos;
}

std::string enclosingTag(std::string_view text, std::size_t position) {
    if (position == 0 || position >= text.size())
        return {};
    const std::size_t open = text.rfind('<', position - 1);
    const std::size_t close = text.find('>', position + 1);
    if (open == npos || close == npos)
        return {};
    return std::string(text.substr(open, close - open + 1));
}

bool insertSizeAttribute(std::string& text, std::size_t position, std::string_view name, const ImageFacts& facts) {
    const double value = equalsNoCase(name, "HEIGHT") ? facts.height : facts.width;
    return insertBeforeTagEnd(text, position, " " + std::string(name) + "=" + wholeNumber(value));
}

bool insertAltAttribute(std::string& text, std::string_view link, std::size_t position, const ImageFacts& facts) {
    const std::string kilobytes = wholeNumber(static_cast<double>(facts.sizeOnDisk) / 1024.0);
    return insertBeforeTagEnd(text, position, " ALT=\"" + fileNamePart(link) + " " + kilobytes + "k\"");
}

std::string replaceReference(std::string_view text, std::size_t position, std::string_view reference,
                             std::string_view link) {
    std::string out(text.substr(0, position));
    out += link;
    if (position + reference.size() < text.size())
        out += text.substr(position + reference.size());
    return out;
}

std::size_t insertLowsrcAttribute(std::string& text, std::size_t position, std::string_view reference,
                                  std::string_view link) {
    std::size_t at = std::min(position + reference.size(), text.size());
    if (at < text.size() && text[at] == '"')
        ++at;
    const std::string attribute = " LOWSRC=\"" + std::string(link) + "\"";
    text.insert(at, attribute);
    return at + attribute.size();
}

} // namespace kestrim

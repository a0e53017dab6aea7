#include "scan/FoldedText.h"

#include "core/Text.h"

namespace kestrim::scan {
namespace {

// within.find(sought, from), comparing the second character in place before the rest: the first
// letters of the names sought are common in running text, and most candidates fail at once.
std::size_t findExact(std::string_view within, std::string_view sought, std::size_t from) {
    if (sought.size() < 2)
        return within.find(sought, from);
    const std::string_view rest = sought.substr(1);
    for (std::size_t at = within.find(sought[0], from); at != npos && within.size() - at >= sought.size();
         at = within.find(sought[0], at + 1)) {
        if (within[at + 1] == rest[0] && within.substr(at + 1, rest.size()) == rest)
            return at;
    }
    return npos;
}

} // namespace

FoldedText::FoldedText(std::string_view text) : text_(text), owned_(lowerCopy(text)) {
    lowered_ = owned_;
}

FoldedText::FoldedText(std::string_view text, std::string& twin) : text_(text) {
    twin.clear();
    appendLowered(twin, text);
    lowered_ = twin;
}

std::size_t FoldedText::find(std::string_view sought, std::size_t from, std::size_t end) const {
    const std::string_view within = lowered_.substr(0, std::min(end, lowered_.size()));
    if (sought.size() <= 16) {
        char folded[16];
        for (std::size_t i = 0; i < sought.size(); ++i)
            folded[i] = lowerAscii(sought[i]);
        return findExact(within, std::string_view(folded, sought.size()), from);
    }
    return findExact(within, lowerCopy(sought), from);
}

FoldedText FoldedText::part(std::size_t from, std::size_t length) const {
    return FoldedText(text_.substr(from, length), lowered_.substr(from, length));
}

} // namespace kestrim::scan

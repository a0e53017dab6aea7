/*
 * Runs case-blind searches as exact ones over a twin of the text whose ASCII letters are lowered
 * one for one, so positions in the twin hold for the text too. A part views its parent's twin
 * instead of making its own, so that twin must outlive it.
 */
#include "scan/FoldedText.h"

#include "core/Text.h"
#include "scan/FindExact.h"

namespace kestrim::scan {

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
    // Up to 16 characters are lowered on the stack, which spares the short names a string for
    // every search.
    if (sought.size() <= 16) {
        char folded[16];
        for (std::size_t i = 0; i < sought.size(); ++i)
            folded[i] = lowerAscii(sought[i]);
        return findExact(within, std::string_view(folded, sought.size()), from);
    }
    return findExact(within, lowerCopy(sought), from);
}

std::size_t FoldedText::findLowered(std::string_view sought, std::size_t from, std::size_t end) const {
    return findExact(lowered_.substr(0, std::min(end, lowered_.size())), sought, from);
}

FoldedText FoldedText::part(std::size_t from, std::size_t length) const {
    return FoldedText(text_.substr(from, length), lowered_.substr(from, length));
}

} // namespace kestrim::scan

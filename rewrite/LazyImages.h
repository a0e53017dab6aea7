#pragma once
#include "rewrite/TagEdits.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Letting a browser put off the pictures below the first screen of a page.
namespace kestrim {

inline constexpr std::string_view lazyAttributes = " loading=\"lazy\" decoding=\"async\"";
// The first IMG tags of a page, counted in the page's order whether rewritten or not, are most
// likely in the first screen and must load at once.
inline constexpr std::size_t eagerImagesPerPage = 2;

// The text with lazyAttributes added to each IMG tag that holds one of the values, unless the tag
// is among the page's first eagerImagesPerPage IMG tags or holds a loading attribute already.
// The attributes go before the tag's ">" (before "/>" in a self-closing tag).
std::string markLazyImages(std::string_view text, const std::vector<EditedValue>& values);

// markLazyImages in two steps, for a page whose places are found in one text (its comments
// blanked) and whose attributes go into another of the same length: where the attributes go, and
// the text with them put in there.
std::vector<std::size_t> lazyInsertionPoints(std::string_view text, const std::vector<EditedValue>& values);
std::string insertLazyAttributes(std::string_view text, const std::vector<std::size_t>& points);

// Where the text's first `count` IMG tags start (fewer when it holds fewer): the tags that stay
// eager.
std::vector<std::size_t> leadingImgTags(std::string_view text, std::size_t count = eagerImagesPerPage);

} // namespace kestrim

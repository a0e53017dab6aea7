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

} // namespace kestrim

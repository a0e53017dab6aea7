#pragma once
#include "rewrite/PictureSources.h"
#include "rewrite/ShieldedPage.h"
#include "rewrite/TagEdits.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The <picture> elements by which a page offers today's browsers other files than its IMG shows.
namespace kestrim {

struct PictureSource {
    NextFormat format;
    std::string link; // as the page names the file
};

// Wraps each IMG tag of the page whose SRC is `link` in a <picture> element that offers the
// sources first, in their order: <picture><source type="..." srcset="...">...<IMG ...></picture>.
// An IMG already in such an element (a <source> or <picture> tag right before it) is left as it
// is, so a later run never nests one. Returns the number of tags wrapped.
std::size_t offerSources(ShieldedPage& page, std::string_view link, const std::vector<PictureSource>& sources,
                         ReferenceCase letterCase);

// Takes every <picture> element out of the page, whole, with its sources and its IMG; false when
// the page holds none.
bool removePictureElements(ShieldedPage& page);

} // namespace kestrim

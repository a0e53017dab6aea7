#pragma once
#include "core/SiteState.h"
#include "scan/FoldedText.h"
#include "scan/Resolve.h"

#include <string_view>

namespace kestrim::scan {

// Records every value of the attribute that names a file: "src", "body background" and "lowsrc"
// values through the source rules, "href" values through the link rules. The name is found
// anywhere, also inside a longer word ("src" inside "lowsrc"), and only "name=" with nothing
// between counts, so "body  background" with two blanks gives nothing.
void extractSourceReferences(const PageTarget& target, const FoldedText& pageText, std::string_view name);
void extractLinkReferences(const PageTarget& target, const FoldedText& pageText, std::string_view name);

} // namespace kestrim::scan

#pragma once
#include "core/SiteState.h"
#include "scan/FoldedText.h"
#include "scan/Resolve.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrim::scan {

// Adds the files of every applet on the page (code base, parameter files, class) as applet
// resources. A page without the word "value" anywhere is not looked at: such applets have no
// parameters, and the scan is kept to pages that plausibly name files.
void scanApplets(const PageTarget& target, const FoldedText& pageText);

// Adds the values of "Codebase" or "Code" in one applet's text; a CODE value without ".class" gets
// it in place of its extension (Clock gives Clock.class, pkg.Main gives pkg.class).
void scanAppletAttribute(const PageTarget& target, const FoldedText& appletText, std::string_view name);
// Adds the class files and the picture and sound lists named by the applet's "value" attributes.
void scanAppletParams(const PageTarget& target, const FoldedText& appletText);

// Splits at every occurrence of the separator; a trailing separator gives an empty last piece and
// the empty text one empty piece. Returns the number of pieces, which is pieces.size().
std::size_t splitText(std::string_view text, std::string_view separator, std::vector<std::string>& pieces);

} // namespace kestrim::scan

#pragma once
#include "core/RunEvents.h"
#include "core/SiteState.h"
#include "platform/Files.h"
#include "core/SlotList.h"
#include "scan/Resolve.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrim::scan {

// Scans one page into the site state: refuses a page that holds "file://" anywhere (and empties
// the state for the rest of the opening), removes the comments that hide markup, and records the
// page's source values, links and applet files against it. A missing page and a page too large
// to read are told of.
void scanPage(SiteState& site, const platform::Files& files, EventSink& events, std::string_view path);

// The room a scan reads a page into and folds its letters in, kept from page to page by a caller
// that scans many.
struct PageBuffers {
    std::string text;
    std::string lowered;
    RecordedReferences recorded;
};

// The crawl's step: scanPage when the path names an existing file that no path scanned before
// led to (site.scannedFiles), else nothing. The page is opened once for the existence test, the
// identity of its file and the scan.
void scanPageIfExists(SiteState& site, const platform::Files& files, EventSink& events, std::string_view path,
                      PageBuffers& buffers);

// The text holds "file://" anywhere (any case): scanPage refuses such a page.
bool holdsFileUrl(std::string_view pageText);

// The text without the comments that hold markup ("<" and ">"); comments of plain text stay, and
// an unclosed comment leaves the rest of the page as it is.
std::string stripComments(std::string_view pageText);
void stripCommentsInPlace(std::string& pageText);

// Where the comments that stripComments removes stand: from the character before "!--" (unless
// that belongs to the comment before) through "-->", left to right.
struct TextRange {
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last character
};
std::vector<TextRange> markupComments(std::string_view pageText);

// Appends every "file://" reference of the page, in page order, each up to its closing quote, a
// blank or ">" (or the end of the text), as a path with backslashes (a drive written "C|" becomes
// "C:").
void collectAbsoluteReferences(std::string_view pageText, SlotList<std::string>& references);

// Empties the site state for a new opening. whatToBust, overCount and absoluteRefsFound belong to
// the window and the opening in hand and are left alone.
void resetSiteState(SiteState& site);

} // namespace kestrim::scan

#pragma once
#include "core/SiteWindow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrim::scan {

// Refills lstImages with one host-form line per existing resource row, in table order, each with
// its row's slot as item data, selects the lines (and flags the rows) over the mark size, counts
// them into overCount and adds up totalBytes: the listed rows plus the existing pages of pageList.
// A listing with a row over the mark enables the two start buttons, also after an opening found
// none (a lower mark). Every missing resource gets its own "does not exist!" box, at every
// listing. Does nothing before a site is loaded.
void listResources(SiteWindow& window);

// The bytes of every existing resource row (once per row) and every existing page of pageList,
// as the listing adds them up, without listing or telling anything. The site report counts the
// output site with it.
std::int64_t existingFilesBytes(const SiteState& site);

// The file's size in Kb, rounded to a 16-bit whole number, is over the mark (the text of the mark
// size box). A size or mark that cannot be converted counts as over.
bool isOverMarkSize(std::string_view path, std::string_view markText);

// The download time of so many bytes at the speed text (kilobits per second, ten bits to the byte,
// a decimal comma read as a point), as the estimate shows it ("34.7 sec."); "" for a speed that
// is no number over 0.
std::string downloadTimeText(std::int64_t bytes, std::string_view speedText);

// Shows totalBytes as the site size and the download time at the speed in cmbSpeed (kilobits per
// second, ten bits to the byte); a speed that is no number over 0 shows no time.
void showDownloadEstimate(SiteWindow& window);

} // namespace kestrim::scan

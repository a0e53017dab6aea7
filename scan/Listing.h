#pragma once
#include "core/RunEvents.h"
#include "core/SharedText.h"
#include "core/SiteState.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrim::scan {

// What a listing shows: one host-form line per existing resource row, in table order, with the
// row's slot, its file's length and whether it is over the mark.
struct Listing {
    std::vector<SharedText> lines;
    std::vector<bool> selected;
    std::vector<std::size_t> slots;
    std::vector<std::uint64_t> bytes;
    int overCount = 0; // lines over the mark
};

// Lists the rows of a loaded site (nullopt before a site is loaded): flags the rows over the mark
// (`markKb`; nullopt, a mark that cannot be used, counts every row as over) and adds up
// site.totalBytes: the listed rows plus the existing pages of pageList. Every missing resource is
// told of (ImageMissing), at every listing.
std::optional<Listing> listResources(SiteState& site, const platform::Files& files, EventSink& events,
                                     std::optional<int> markKb);

// The bytes of every existing resource row (once per row) and every existing page of pageList,
// as the listing adds them up, without listing or telling anything. The site report counts the
// output site with it.
std::int64_t existingFilesBytes(const SiteState& site, const platform::Files& files);

// The mark of a mark-size text in Kb: a number (a decimal comma read as a point) rounded into the
// 16-bit range; nullopt when it is none.
std::optional<int> markKilobytes(std::string_view markText);

// A file of the length is over the mark: its size in Kb, rounded to a 16-bit whole number, is
// greater. A length or mark that is not known counts as over.
bool isOverMark(const std::optional<std::uint64_t>& length, const std::optional<int>& markKb);

// The download time of so many bytes at the speed text (kilobits per second, ten bits to the byte,
// a decimal comma read as a point), as the estimate shows it ("34.7 sec."); "" for a speed that
// is no number over 0.
std::string downloadTimeText(std::int64_t bytes, std::string_view speedText);

} // namespace kestrim::scan

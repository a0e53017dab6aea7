#pragma once
#include "core/PictureResults.h"
#include "core/SiteState.h"
#include "platform/Files.h"
#include "rewrite/RunContext.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The savings report: the site's size and download time before and after a run, and what the run
// did with each picture, as a page any browser opens on its own (no script, nothing fetched).
namespace kestrim {

inline constexpr const char* savingsReportName = "kestrim-report.html";

// The size of the site and its download time at a speed, before and after a run.
struct SavingsFigures {
    std::string site;             // the index file, host form
    std::int64_t bytesBefore = 0; // the listing's size of the site
    std::int64_t bytesAfter = 0;  // the output site, counted as the "Site Busted!" report counts it
    std::string speed;            // the speed text, kilobits per second
    std::string timeBefore;       // "213.2 sec."
    std::string timeAfter;
    // With next-generation formats: the output site as a browser of today loads it.
    std::optional<std::int64_t> bytesToday;
    std::string timeToday;
};
// The figures of the site, whose listing counted its size, at the speed text (kilobits per second).
SavingsFigures savingsFigures(const SiteState& site, const std::string& speed, std::int64_t outputBytes,
                              std::optional<std::int64_t> todayBytes = std::nullopt);
// The figures as kestrim-batch prints them, one "Name: value" line each.
std::string savingsFiguresText(const SavingsFigures& figures);

// One picture of the listing and what the run made of it.
struct PictureRow {
    std::string name;     // as the report shows it: below the index directory, else the full host path
    std::string original; // system form
    // The file the run made for it ("" none): the replacement, else the low-resolution copy.
    std::string newFile;
    std::int64_t bytesBefore = 0;
    // What its pages load for it now: the replacement or else the original, and the low-resolution
    // copy where one was added.
    std::int64_t bytesAfter = 0;
    std::string note; // why the picture was passed over, or what else to know
    // Where its pages offer next-generation files: the file a browser of today loads (the smallest
    // source it takes, or the IMG's file) and its bytes.
    std::string todayFile;
    std::optional<std::int64_t> bytesToday;
};
// The listing's pictures (once each, in listing order) with the run's results.
std::vector<PictureRow> pictureRows(const SiteState& site, const platform::Files& files,
                                    const PictureResults& pictures);

// A thumbnail as an inline picture ("data:image/jpeg;base64,..."); "" when none can be made.
std::string thumbnailUri(const platform::Files& files, const std::string& path);

// The whole page; `thumbnail` gives the inline picture of a file, as thumbnailUri does.
using ThumbnailMaker = std::function<std::string(const std::string& path)>;
std::string savingsReportHtml(const SavingsFigures& figures, const std::vector<PictureRow>& rows,
                              const ThumbnailMaker& thumbnail);

// The text with &, <, >, " and ' written as character references.
std::string htmlEscaped(std::string_view text);

// Where the report goes: the save directory, or the index directory when the pages are
// overwritten; "" when the mode writes nothing.
std::string savingsReportPath(const OutputPlacement& placement);

// Writes the report of the run that just ended, with the download times at the speed text; its
// path, or "" (and a run failure) when it could not be written. A file of that name that is no
// report of this program is kept.
std::string writeSavingsReport(RunContext& run, const std::string& speed, std::int64_t outputBytes,
                               std::optional<std::int64_t> todayBytes = std::nullopt);

} // namespace kestrim

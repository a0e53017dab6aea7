/*
 * Builds the savings report of a run as one HTML page and writes it beside the output. Rows come
 * from the site's image entries joined with what the run recorded for each picture, and the file
 * sizes are read from the disk at that moment, so the rows must be built after the run has made
 * its files. The totals of the site come from the caller and are formatted apart from the rows.
 * Thumbnails are made through a function passed in, so the page can be built without touching
 * files itself.
 */
#include "run/SavingsReport.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "imaging/Thumbnail.h"
#include "platform/HostPath.h"
#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/Placement.h"
#include "rewrite/SaveDirCheck.h"
#include "rewrite/TreePaths.h"
#include "scan/Figures.h"
#include "scan/Listing.h"

#include <set>
#include <utility>

namespace kestrim {
namespace {

// Longest side asked of the thumbnail maker. The style sheet below limits images to the same 96
// pixels in its own text, so change both together.
constexpr int thumbnailSide = 96;
// Written into every report, so that a later run replaces its own report and nothing else.
constexpr std::string_view generatorMark = "<meta name=\"generator\" content=\"Kestrim savings report\">";

// A file that is missing or cannot be measured counts as 0 bytes, so sums go on without it.
std::int64_t lengthOf(const platform::Files& files, const std::string& path) {
    return static_cast<std::int64_t>(files.length(path).value_or(0));
}

// Digits grouped by thousands ("71", "61,777").
std::string groupedBytes(std::int64_t bytes) {
    // Leading zeros and commas are cut after any minus sign: "000,061,777" becomes "61,777" and
    // "-000,071" becomes "-71". When nothing but zeros and commas is found, the last character is
    // kept, so zero shows as "0".
    std::string text = scan::formatSiteSize(bytes);
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    const std::size_t first = text.find_first_not_of("0,", sign);
    text.erase(sign, (first == npos ? text.size() - 1 : first) - sign);
    return text;
}

// Takes three bytes at a time as a 24-bit group and writes it as four digits of 6 bits, filling up
// a short last group with "=".
std::string base64(std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        // The cast to an unsigned byte matters: a negative char would otherwise spread its sign
        // over the bits of the bytes before it.
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        // n bytes need n + 1 digits. The single byte "M" (77) gives the group 0x4D0000, whose
        // first two digits are 19 and 16, so the text is "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The picture's name as a reader of the report knows it.
std::string shownName(const SiteState& site, const std::string& path) {
    // A picture below the index directory is named relative to it with forward slashes; one from
    // elsewhere keeps its full path, as no shorter name would be clear.
    auto below = relativeBelow(site.indexDir, path);
    if (!below)
        return platform::toHostPath(path);
    replaceAll(*below, "\\", "/");
    return *below;
}

// The file the run made, when it is there to be loaded; "" otherwise.
std::string madeFile(const platform::Files& files, const std::string& path) {
    return !path.empty() && files.length(path) ? path : std::string();
}

// Puts the remark together in order: why the picture was passed over, then its low-resolution
// copy. A converted picture without such a copy gets an empty note, to which rowFor may still add
// the offered formats.
std::string noteFor(const platform::Files& files, const PictureResult* result, const std::string& replacement,
                    const std::string& lowsrc) {
    if (!result)
        return "not selected";
    // Ends here without the "passed over" prefix, as a low-resolution copy is not worth a mention
    // for a file that is no picture.
    if (result->passedOver == PassOverReason::NotAPicture)
        return std::string(passOverText(*result->passedOver));
    std::string note;
    if (result->passedOver)
        note = "passed over: " + std::string(passOverText(*result->passedOver));
    if (!lowsrc.empty()) {
        if (!note.empty())
            note += "; ";
        note += replacement.empty() ? "low-resolution copy beside the original: " : "low-resolution copy: ";
        note += groupedBytes(lengthOf(files, lowsrc)) + " bytes";
    }
    if (note.empty() && replacement.empty())
        return "left as it is";
    return note;
}

// Joins one image entry with its result, which is null when the run did not handle the picture.
// The row then shows the original's size before and after.
PictureRow rowFor(const SiteState& site, const platform::Files& files, const PictureResults& pictures,
                  const std::string& path) {
    const PictureResult* result = pictures.find(path);
    // The values are given by position, so they must follow the order of PictureRow's fields.
    PictureRow row{shownName(site, path), path, {}, lengthOf(files, path), 0, {}, {}, std::nullopt};
    const std::string replacement = result ? madeFile(files, result->replacement) : std::string();
    const std::string lowsrc = result ? madeFile(files, result->lowsrc) : std::string();
    row.newFile = !replacement.empty() ? replacement : lowsrc;
    // A low-resolution copy is loaded on top of the picture and so adds to it. With 50,000 bytes
    // before, a replacement of 20,000 and a copy of 3,000, this is 23,000; without the replacement
    // it is 53,000.
    row.bytesAfter = (replacement.empty() ? row.bytesBefore : lengthOf(files, replacement)) +
                     (lowsrc.empty() ? 0 : lengthOf(files, lowsrc));
    row.note = noteFor(files, result, replacement, lowsrc);
    // Today's browsers never load a LOWSRC: the IMG's file, or the smallest file its <picture>
    // offers, is all they take.
    row.todayFile = replacement.empty() ? path : replacement;
    if (result)
        for (const auto& [offered, format] : {std::pair(result->webp, "WebP"), std::pair(result->avif, "AVIF")}) {
            if (madeFile(files, offered).empty())
                continue;
            row.note += (row.note.empty() ? "" : "; ") + std::string("offered as ") + format + ": " +
                        groupedBytes(lengthOf(files, offered)) + " bytes";
            // Keeps the smallest file so far. From a replacement of 30,000 bytes, a WebP of 20,000
            // and an AVIF of 15,000 the AVIF wins; on equal sizes the earlier one stays.
            if (lengthOf(files, offered) < lengthOf(files, row.todayFile))
                row.todayFile = offered;
        }
    // Filled in for every row, even when no new format was offered, so its presence does not tell
    // whether the report should have a column for today's browsers.
    row.bytesToday = lengthOf(files, row.todayFile);
    return row;
}

// Nothing is at the path, or a report this program wrote: a user's file of that name is kept.
bool noneOrOwnReport(const platform::Files& files, const std::string& path) {
    // Looks for the name in the directory listing first; only a file found there is read for the
    // mark. One that cannot be read counts as the user's and is kept.
    if (!files.listingFindsName(path))
        return true;
    const auto existing = files.readBytes(path);
    return existing && existing->find(generatorMark) != npos;
}

// Gives the share in brackets, with a leading space to follow a number: 25 of 200 is 12.5 percent.
// An empty or zero-sized whole gives no text, which avoids dividing by zero.
std::string percentOf(std::int64_t part, std::int64_t whole) {
    if (whole <= 0)
        return "";
    return " (" + fixedText(100.0 * static_cast<double>(part) / static_cast<double>(whole), 1) + " %)";
}

// Negative when the files grew: 100 before and 150 after show -50 and minus 50 percent.
std::string savingText(std::int64_t before, std::int64_t after) {
    return groupedBytes(before - after) + percentOf(before - after, before);
}

// The classes n, kept and total are the ones the table builders below write into their cells and
// rows, so a renamed class must change in both places.
const char* const pageStyle = R"(<style>
body { font-family: sans-serif; margin: 2em; color: #222; }
table { border-collapse: collapse; margin-bottom: 2em; }
th, td { border: 1px solid #bbb; padding: 0.3em 0.6em; text-align: left; vertical-align: middle; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
th { background: #eee; }
img { display: block; max-width: 96px; max-height: 96px; }
tr.kept td { color: #666; }
tr.total th, tr.total td { font-weight: bold; }
</style>
)";

// A dash fills the cell when there is no file or no thumbnail could be made, so the row keeps its
// number of columns.
std::string thumbnailCell(const ThumbnailMaker& thumbnail, const std::string& path, const std::string& name) {
    const std::string uri = path.empty() ? std::string() : thumbnail(path);
    if (uri.empty())
        return "<td>&ndash;</td>";
    return "<td><img src=\"" + htmlEscaped(uri) + "\" alt=\"" + htmlEscaped(name) + "\"></td>";
}

// The Saving row sets before against after, also when the row for today's browsers follows it.
std::string figuresTable(const SavingsFigures& f) {
    std::string html = "<table class=\"figures\">\n<tr><th></th><th>Size of Site (bytes)</th><th>Time at " +
                       htmlEscaped(f.speed) + " kbit/s</th></tr>\n";
    html += "<tr><th>Before</th><td class=\"n\">" + scan::formatSiteSize(f.bytesBefore) +
            "</td><td class=\"n\">" + htmlEscaped(f.timeBefore) + "</td></tr>\n";
    html += "<tr><th>After</th><td class=\"n\">" + scan::formatSiteSize(f.bytesAfter) +
            "</td><td class=\"n\">" + htmlEscaped(f.timeAfter) + "</td></tr>\n";
    html += "<tr><th>Saving</th><td class=\"n\">" + savingText(f.bytesBefore, f.bytesAfter) +
            "</td><td></td></tr>\n";
    if (f.bytesToday)
        html += "<tr><th>Today's browsers</th><td class=\"n\">" + scan::formatSiteSize(*f.bytesToday) +
                "</td><td class=\"n\">" + htmlEscaped(f.timeToday) + "</td></tr>\n";
    return html + "</table>\n";
}

// With next-generation formats the report shows what a browser of today loads beside what the IMG
// alone costs: its own column, and the thumbnail of that file.
std::string pictureLine(const PictureRow& row, const ThumbnailMaker& thumbnail, bool today) {
    // Greys the row of a picture for which nothing new is loaded. A low-resolution copy alone is
    // enough to leave it plain, as newFile is then set; with today's column, so is a smaller
    // offered file.
    const bool kept = today ? row.todayFile == row.original && row.newFile.empty() : row.newFile.empty();
    std::string html = kept ? "<tr class=\"kept\">" : "<tr>";
    html += "<td>" + htmlEscaped(row.name) + "</td>";
    html += thumbnailCell(thumbnail, row.original, row.name);
    html += thumbnailCell(thumbnail, today ? row.todayFile : row.newFile, row.name);
    html += "<td class=\"n\">" + groupedBytes(row.bytesBefore) + "</td>";
    html += "<td class=\"n\">" + groupedBytes(row.bytesAfter) + "</td>";
    if (today)
        html += "<td class=\"n\">" + groupedBytes(row.bytesToday.value_or(row.bytesAfter)) + "</td>";
    html += "<td class=\"n\">" + savingText(row.bytesBefore, today ? row.bytesToday.value_or(row.bytesAfter)
                                                                      : row.bytesAfter) + "</td>";
    return html + "<td>" + htmlEscaped(row.note) + "</td></tr>\n";
}

// Adds up the same values that pictureLine shows, with the same fallback for today's bytes. The
// percentage is worked out from the sums, so large pictures weigh more than small ones.
std::string totalLine(const std::vector<PictureRow>& rows, bool today) {
    std::int64_t before = 0, after = 0, forToday = 0;
    for (const PictureRow& row : rows) {
        before += row.bytesBefore;
        after += row.bytesAfter;
        forToday += row.bytesToday.value_or(row.bytesAfter);
    }
    std::string html = "<tr class=\"total\"><th>Total</th><td></td><td></td><td class=\"n\">" +
                       groupedBytes(before) + "</td><td class=\"n\">" + groupedBytes(after) + "</td>";
    if (today)
        html += "<td class=\"n\">" + groupedBytes(forToday) + "</td>";
    return html + "<td class=\"n\">" + savingText(before, today ? forToday : after) + "</td><td></td></tr>\n";
}

} // namespace

// Without today's bytes the time for them stays empty, and the text and the table both leave that
// part out.
SavingsFigures savingsFigures(const SiteState& site, const std::string& speed, std::int64_t outputBytes,
                              std::optional<std::int64_t> todayBytes) {
    const std::int64_t before = site.totalBytes;
    SavingsFigures figures{platform::toHostPath(site.indexFile),
                           before,
                           outputBytes,
                           speed,
                           scan::downloadTimeText(before, speed),
                           scan::downloadTimeText(outputBytes, speed),
                           todayBytes,
                           {}};
    if (todayBytes)
        figures.timeToday = scan::downloadTimeText(*todayBytes, speed);
    return figures;
}

std::string savingsFiguresText(const SavingsFigures& figures) {
    return "Size of Site before: " + scan::formatSiteSize(figures.bytesBefore) + "\n" +
           "Time before: " + figures.timeBefore + "\n" +
           "Size of Site after: " + scan::formatSiteSize(figures.bytesAfter) + "\n" +
           "Time after: " + figures.timeAfter + "\n" +
           (figures.bytesToday ? "Size of Site today: " + scan::formatSiteSize(*figures.bytesToday) + "\n" +
                                     "Time today: " + figures.timeToday + "\n"
                               : std::string());
}

// One row for each image file that still exists, in the order of the resource table. Entries whose
// paths have the same key are one file, and the first of them gives the row, so no picture is
// counted twice in the total.
std::vector<PictureRow> pictureRows(const SiteState& site, const platform::Files& files,
                                    const PictureResults& pictures) {
    std::vector<PictureRow> rows;
    std::set<std::string> seen; // path keys
    for (const ResourceEntry& entry : site.resourceTable) {
        if (entry.empty() || entry.kind != ResourceKind::Image || !files.length(entry.path))
            continue;
        if (seen.insert(platform::pathKey(entry.path)).second)
            rows.push_back(rowFor(site, files, pictures, entry.path));
    }
    return rows;
}

// The picture is embedded as a data URI, so the report needs no file beside it. An empty result
// makes thumbnailCell show a dash.
std::string thumbnailUri(const platform::Files& files, const std::string& path) {
    const auto jpeg = imaging::thumbnailJpeg(files, path, thumbnailSide);
    return jpeg ? "data:image/jpeg;base64," + base64(*jpeg) : std::string();
}

std::string savingsReportHtml(const SavingsFigures& figures, const std::vector<PictureRow>& rows,
                              const ThumbnailMaker& thumbnail) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    // The page may show only embedded images and its own inline styles. A thumbnail given as a
    // link to a file would be blocked.
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
            "style-src 'unsafe-inline'\">\n";
    html += std::string(generatorMark) + "\n<title>Kestrim savings report</title>\n" + pageStyle +
            "</head>\n<body>\n";
    html +=
        "<h1>Kestrim savings report</h1>\n<p>" + htmlEscaped(figures.site) + "</p>\n" + figuresTable(figures);
    // Taken from the site's figures and handed to the rows and the total, so heading, rows and
    // total agree on having seven columns or eight.
    const bool today = figures.bytesToday.has_value();
    html += "<table class=\"pictures\">\n<tr><th>Picture</th><th>Original</th><th>New</th><th>Bytes before</th>"
            "<th>Bytes after</th>";
    if (today)
        html += "<th>Bytes today</th>";
    html += "<th>Saving</th><th>Note</th></tr>\n";
    for (const PictureRow& row : rows)
        html += pictureLine(row, thumbnail, today);
    html += totalLine(rows, today);
    return html + "</table>\n</body>\n</html>\n";
}

// Each character is looked at once, so the ampersand of a replacement is not escaped again. Quotes
// are covered too, because the text also goes into attributes such as alt.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// An empty path means that no report is due: the mode is None, or there is no output directory.
// When the pages are overwritten, the report goes into the site's own index directory.
std::string savingsReportPath(const OutputPlacement& placement) {
    const PlacementMode mode = placement.mode;
    if (mode == PlacementMode::None)
        return {};
    const std::string dir =
        mode == PlacementMode::Overwrite ? placement.indexDir : outputDirectory(placement);
    return dir.empty() ? std::string() : joinPath(dir, savingsReportName);
}

// Returns the path of the written report, or an empty string. No report being due is not recorded
// as a failure; a report that was due but not written is.
std::string writeSavingsReport(RunContext& run, const std::string& speed, std::int64_t outputBytes,
                               std::optional<std::int64_t> todayBytes) {
    platform::Files& files = run.files;
    const std::string path = savingsReportPath(run.placement);
    if (path.empty())
        return {};
    if (!relativeBelow(directoryPart(files, path), path) || !noneOrOwnReport(files, path)) {
        run.record.recordFailure(path,
                                 "the savings report was not written: a file of its name is there already");
        return {};
    }
    // The whole page is built before anything is written. The thumbnail function holds files by
    // reference, which is enough because it is used only during this call.
    const std::string html = savingsReportHtml(
        savingsFigures(run.site, speed, outputBytes, todayBytes), pictureRows(run.site, files, run.record.pictures),
        [&files](const std::string& file) { return thumbnailUri(files, file); });
    // The directory is made first, and if that fails no write is tried.
    if (!makeParentDirectory(files, path) || !files.writeAtomic(path, html)) {
        run.record.recordFailure(path, "the savings report could not be written");
        return {};
    }
    return path;
}

} // namespace kestrim

/*
 * Stores digests of overwritten pages in a text file of the index directory and compares pages
 * with them later. Reading, writing and removal first pass through whatNameHolds, so that a link,
 * a foreign file or another site's record at that name is left untouched. recordOverwrittenPages
 * loads the old record, sets the digests of the pages as they are on disk and writes the whole
 * back, so it has to run after the pages are written.
 */
#include "rewrite/OverwriteRecord.h"

#include "core/Paths.h"
#include "core/Sha256.h"
#include "platform/HostPath.h"
#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/SaveDirCheck.h"
#include "rewrite/TreePaths.h"
#include "scan/FileReferences.h"

#include <algorithm>
#include <filesystem>

namespace kestrim {
namespace {

// The closing line break makes the prefix test in whatNameHolds cover the complete digest, and the
// header's size is where the first page line starts.
std::string headerOf(const std::string& indexDir) {
    return "Kestrim overwrote the pages of the site " + siteDigest(indexDir) + "\n";
}

enum class NameHolds { Nothing, Record, SomethingElse };

// A link at the name is never read or written: it could lead anywhere.
NameHolds whatNameHolds(const platform::Files& files, const std::string& indexDir,
                        std::string* text = nullptr) {
    const std::string path = overwriteRecordPath(indexDir);
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(platform::toHostPath(path), ec);
    // The type is tested and not ec, since a missing name may set ec as well. A look that fails
    // otherwise gives another type and ends as SomethingElse, so it does not count as a free name.
    if (status.type() == std::filesystem::file_type::not_found)
        return NameHolds::Nothing;
    if (status.type() != std::filesystem::file_type::regular)
        return NameHolds::SomethingElse;
    auto bytes = files.readBytes(path, platform::pageByteLimit);
    if (!bytes || !bytes->starts_with(headerOf(indexDir)))
        return NameHolds::SomethingElse;
    if (text)
        *text = std::move(*bytes);
    return NameHolds::Record;
}

bool isDigest(std::string_view text) {
    // A SHA-256 is 32 bytes, two digits each; capitals are refused, as the digests are compared as
    // text.
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

} // namespace

std::string overwriteRecordPath(const std::string& indexDir) {
    return joinPath(indexDir, outputMarkName);
}

bool OverwriteRecord::leftAsRecorded(const std::string& indexDir, const std::string& page,
                                     std::string_view bytes) const {
    const auto relative = relativeBelow(indexDir, page);
    if (!relative)
        return false;
    const auto found = pages.find(platform::pathKey(*relative));
    return found != pages.end() && found->second.digest == sha256Hex(bytes);
}

void OverwriteRecord::set(const std::string& indexDir, const std::string& page, std::string_view bytes) {
    // The key serves the lookup, and the relative path is kept beside it for the file. An empty
    // path, the index directory itself, is refused.
    if (const auto relative = relativeBelow(indexDir, page); relative && !relative->empty())
        pages[platform::pathKey(*relative)] = Page{*relative, sha256Hex(bytes)};
}

void OverwriteRecord::forget(const std::string& indexDir, const std::string& page) {
    if (const auto relative = relativeBelow(indexDir, page))
        pages.erase(platform::pathKey(*relative));
}

std::optional<OverwriteRecord> readOverwriteRecord(const platform::Files& files,
                                                   const std::string& indexDir) {
    std::string text;
    if (whatNameHolds(files, indexDir, &text) != NameHolds::Record)
        return std::nullopt;
    OverwriteRecord record;
    std::size_t at = headerOf(indexDir).size();
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a line break runs to the end of the text; at then lies one past it
        // and the loop ends.
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(at, end - at);
        at = end + 1;
        const std::size_t blank = line.find(' ');
        // In a good line the blank stands at 64: characters 0 to 63 are the digest and the path
        // starts at 65.
        if (blank == std::string_view::npos || !isDigest(line.substr(0, blank)))
            continue; // a line damaged by hand: its page counts as changed
        // Undoes the writer's steps in reverse: docs\a.htm is turned into docs/a.htm and then
        // encoded, so decoding comes before the slashes are turned back.
        std::string relative = scan::percentDecoded(line.substr(blank + 1));
        std::replace(relative.begin(), relative.end(), '/', '\\');
        if (!relative.empty())
            record.pages[platform::pathKey(relative)] = {relative, std::string(line.substr(0, blank))};
    }
    return record;
}

bool recordNameIsFree(const platform::Files& files, const std::string& indexDir) {
    return whatNameHolds(files, indexDir) != NameHolds::SomethingElse;
}

bool writeOverwriteRecord(platform::Files& files, const std::string& indexDir,
                          const OverwriteRecord& record) {
    if (!recordNameIsFree(files, indexDir))
        return false;
    std::string text = headerOf(indexDir);
    for (const auto& [key, page] : record.pages) {
        std::string relative = page.relative;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        text += page.digest + " " + scan::percentEncoded(relative) + "\n";
    }
    return files.writeAtomic(overwriteRecordPath(indexDir), text);
}

bool removeOverwriteRecord(platform::Files& files, const std::string& indexDir) {
    return whatNameHolds(files, indexDir) == NameHolds::Record && files.remove(overwriteRecordPath(indexDir));
}

void recordOverwrittenPages(RunContext& run) {
    const SiteState& site = run.site;
    if (run.placement.mode != PlacementMode::Overwrite || !recordNameIsFree(run.files, site.indexDir))
        return;
    OverwriteRecord record = readOverwriteRecord(run.files, site.indexDir).value_or(OverwriteRecord{});
    const auto add = [&](const std::string& page) {
        // This set is keyed by the full path, while the record's keys are relative. A page skipped
        // here keeps the digest an earlier run recorded.
        if (page.empty() || run.record.pagesWithoutBackup.contains(platform::pathKey(page)))
            return;
        if (const auto bytes = run.files.readBytes(page, platform::pageByteLimit))
            record.set(site.indexDir, page, *bytes);
    };
    add(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        add(std::string(site.pageList[i]));
    if (!writeOverwriteRecord(run.files, site.indexDir, record))
        run.record.recordFailure(overwriteRecordPath(site.indexDir),
                                 "the record of the overwritten pages could not be written");
}

} // namespace kestrim

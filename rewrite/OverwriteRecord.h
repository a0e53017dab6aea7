#pragma once
#include "platform/Files.h"
#include "rewrite/RunContext.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// What an overwrite run leaves beside the original pages, so that Restore Originals can tell a
// page as the run left it from one the user changed after the run.
namespace kestrim {

// The pages as the last overwrite runs left them. It is kept in the index directory under the name
// of the output mark (outputMarkName): a first line that names the site in other words than a save
// directory's mark does (a copy of the site is never taken for an earlier output of it), then a
// line for each page, the SHA-256 of its bytes, a blank and its path below the index directory,
// written with "/" and percent-encoded.
struct OverwriteRecord {
    // The digest of each page, by its path below the index directory as platform::pathKey gives it.
    struct Page {
        std::string relative; // system form
        std::string digest;
    };
    std::map<std::string, Page> pages;

    // The page (system form) holds the bytes the record holds for it.
    bool leftAsRecorded(const std::string& indexDir, const std::string& page, std::string_view bytes) const;
    void set(const std::string& indexDir, const std::string& page, std::string_view bytes);
    void forget(const std::string& indexDir, const std::string& page);
};

// Where the record of the index directory lies.
std::string overwriteRecordPath(const std::string& indexDir);

// The record of the index directory; nullopt when it holds none, a link or a mark of another kind
// lies at its name, or it names another site (a copy of the site holds the original's).
std::optional<OverwriteRecord> readOverwriteRecord(const platform::Files& files, const std::string& indexDir);

// The name holds nothing, or a record of this site's: the program may write or remove it there.
bool recordNameIsFree(const platform::Files& files, const std::string& indexDir);

// Writes the record over the one of this site; false when it could not be written, or when the
// name holds anything else, which is left as it is.
[[nodiscard]] bool writeOverwriteRecord(platform::Files& files, const std::string& indexDir,
                                        const OverwriteRecord& record);

// Removes the record of this site; false when none is there or it could not be removed. Anything
// else at the name is left as it is.
bool removeOverwriteRecord(platform::Files& files, const std::string& indexDir);

// In overwrite mode, after the run has written its pages: records each page of the site below the
// index directory as it now is, beside the pages of earlier runs that the record holds. A page
// whose backup could not be made was left alone and is not recorded. A record that cannot be
// written is a failure of the run. The name holding something else (the index directory is
// another site's save directory) leaves it unrecorded: every page then counts as changed.
void recordOverwrittenPages(RunContext& run);

} // namespace kestrim

/*
 * Tells which pages the resource table covers, and scans a page outside it into a throwaway site
 * state, so that its local files get copied while the window's own table gains no rows from the
 * scan.
 */
#include "rewrite/UnscannedPages.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "rewrite/OutputCopies.h"
#include "scan/PageScan.h"

namespace kestrim {
namespace {

// The page was not chosen for processing, so what its scan would say stays unsaid.
class SilentDesktop : public Desktop {
public:
    void messageBox(std::string_view, std::string_view, MessageIcon) override {}
    void setWaitCursor(bool) override {}
    std::optional<std::string> chooseOpenFile(const OpenFileRequest&) override { return std::nullopt; }
};

} // namespace

// The names are stored in lower case, so a lookup must lower its key too.
std::unordered_set<std::string> scannedPages(const SiteState& site) {
    std::unordered_set<std::string> pages{lowerCopy(site.indexFile)};
    for (const ResourceEntry& row : site.resourceTable)
        if (!row.page.empty())
            pages.insert(lowerCopy(row.page));
    return pages;
}

void copyFilesOfUnscannedPage(SiteWindow& window, const std::string& page) {
    SilentDesktop silent;
    SiteState scratch;
    scan::scanPage(scratch, silent, page);
    // Rows without a path or whose file does not exist are passed over silently.
    for (const ResourceEntry& row : scratch.resourceTable)
        if (!row.path.empty() && fileExists(row.path))
            copyIntoSaveTree(window, row.path);
}

} // namespace kestrim

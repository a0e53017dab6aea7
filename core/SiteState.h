#pragma once
#include "core/KeyIndex.h"
#include "core/PageLengths.h"
#include "core/RowKeys.h"
#include "core/SharedText.h"
#include "core/SlotList.h"
#include "platform/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kestrim {

// What a page uses a file for: a picture (a source, background or low-resolution source, and the
// files its links name) or a file of an applet (its class, archive or parameter files).
enum class ResourceKind : std::uint8_t { Image, Applet };

inline constexpr std::uint32_t noPathNumber = ~std::uint32_t{0};

struct ResourceEntry {
    // The resolved local path, system form. The rows of one file share one text, unless a row
    // spells the path otherwise (a slash for a backslash, another letter case where paths
    // compare folded) than the row before it.
    SharedText path;
    // The reference as written in the page. Rows of one file written alike one after another
    // (as the pages of one folder write it) share one text.
    SharedText reference;
    SharedText page; // the page that holds the reference, shared by the page's rows
    // The number SiteState gave the path's key when it added the row (noPathNumber for a row added
    // otherwise). Rows of one file share it, so a pass over the rows can keep what it learns of a
    // file by number. The row's path stays the truth: such a pass still checks that the row spells
    // the path as the first row it saw with that number did.
    std::uint32_t pathNumber = noPathNumber;
    ResourceKind kind = ResourceKind::Image;
    bool selected = false; // over the mark size at the latest listing, not yet handled
    bool empty() const { return path.empty(); }
};

// The state of the opened site: what the opening found and what the runs on it have learnt. The
// window that opened the site owns it; the runs take it by reference. The two lists keep an index
// of their keys, compared by the host's rule for paths (platform::pathKey), so that "already
// recorded?" never walks the whole list.
class SiteState {
public:
    SlotList<ResourceEntry> resourceTable;
    SlotList<std::string> pageList;
    SlotList<std::string> outsideImages;
    std::string indexFile;
    std::string indexDir;
    std::string currentPage; // the page being scanned
    std::int64_t totalBytes = 0; // the size of the site at the latest listing
    bool siteLoaded = false;     // an opening scanned the site and listed it
    bool absoluteRefsFound = false;
    // The opening followed the pages' links: the report of a run counts the same pages of the
    // output as the opening scanned of the site.
    bool siteCrawled = false;
    // A run placed converted pictures in a save tree: the untouched files are placed there too.
    bool placedInSaveTree = false;
    // What the scan learnt of the paths it opened as pages since the pages were last cleared, by
    // the path as scanned: the length, or nullopt when the path is no regular file that opens.
    // The opening's listing takes these instead of opening every page again.
    PageLengths pagesRead;
    // The files scanned as pages since the pages were last cleared. A crawl scans a file once,
    // whatever path leads to it: folder links that lead back into the site give endless paths.
    std::unordered_set<platform::FileIdentity, platform::FileIdentityHash> scannedFiles;

    // Appends a row with page = currentPage and selected = false.
    void appendResource(std::string path, std::string reference, ResourceKind kind);
    bool hasResource(std::string_view path, std::string_view page) const;
    // appendResource unless hasResource(path, page); true when the row was added. When page is
    // currentPage the check and the insertion are one lookup.
    bool appendResourceIfNew(std::string_view path, std::string_view page, std::string_view reference,
                             ResourceKind kind);
    void appendPage(std::string path);
    // appendPage unless hasPage(path), in one lookup; true when the page was added.
    bool appendPageIfNew(std::string path);
    bool hasPage(std::string_view path) const;
    // Records a picture that lies outside the index directory, once however often it is met.
    void addOutsideImage(const std::string& path);
    // The rows' path numbers are below this.
    std::size_t resourcePathCount() const { return resourcePaths_.size(); }
    void clearResources();
    void clearPages();

private:
    // Looked up by views of one reused buffer: a lookup allocates nothing.
    std::string_view pathKey(std::string_view path) const;
    // The number of the path in resourcePaths_, adding it.
    std::uint32_t resourcePathNumber(std::string_view path);
    // Marks the page as listed; false when it was already.
    bool listPage(std::string_view path);
    // Empties pageKeys_ once neither the rows nor the page list use its numbers.
    void forgetPageKeysIfUnused();
    // The number of the page in pageKeys_, adding it; the current page's is remembered, with
    // the text its rows share.
    std::uint32_t rowPageNumber(std::string_view page);
    // The text a new row with the path number holds for its path or its reference: the one the
    // number's latest row holds (kept in `byNumber`) when this row's reads alike. A file's rows
    // come in runs from the pages of one folder, which write it alike.
    static SharedText sharedByNumber(std::vector<SharedText>& byNumber, std::uint32_t pathNumber,
                                     std::string_view text);

    // A row is known by the number of its path and the number of its page, never by both paths,
    // so that the keys stay small and quick on a site of hundreds of thousands of rows.
    KeyIndex resourcePaths_;
    std::vector<SharedText> rowPaths_;      // by path number
    std::vector<SharedText> rowReferences_; // by path number
    RowKeys resourceKeys_;
    SharedText numberedPage_; // the page whose number is numberedPageNumber_
    std::uint32_t numberedPageNumber_ = 0;
    // The pages of the page list and the pages that rows name, in one index: they are nearly
    // all the same pages, and a large site has tens of thousands. A page is in the list when
    // listedPages_ says so by its number.
    KeyIndex pageKeys_;
    std::vector<bool> listedPages_;
    mutable std::string keyBuffer_;
};

} // namespace kestrim

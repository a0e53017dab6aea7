/*
 * Pages are slimmed as text: each is first copied to its output place, unless that place is the
 * page itself, and a chain of edits then works on the output alone. Every edit gets the output as
 * read back from disk, so it sees what the edit before it wrote. An edit searches the text
 * ShieldedPage gives as searched(), cuts by positions in that text and writes page(). Failures
 * gather in the run's record and do not end the run; a stop is noticed only between pages.
 */
#include "rewrite/Removal.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/OutputClosure.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/PictureElements.h"
#include "rewrite/Placement.h"
#include "rewrite/ShieldedPage.h"
#include "rewrite/TreePaths.h"

#include <set>
#include <vector>

namespace kestrim {
namespace {

bool isRemoteLink(std::string_view page) { return containsNoCase(page, "tp://") || containsNoCase(page, "mailto:"); }

// The links of a map text, one "<A ...>text</A><BR>" line per HREF.
std::string linkList(std::string_view map) {
    std::string list;
    for (std::size_t at = findNoCase(map, "href"); at != npos;) {
        // The copied attributes run from the href itself to the tag's end, so whatever stood
        // before it, such as a shape or its coordinates, is dropped. A last tag without '>' gives
        // its rest as a final entry and ends the list.
        std::size_t close = map.find('>', at);
        std::string attributes(map.substr(at, close == npos ? npos : close - at));
        const std::string linkText = attributeValue(attributes, "href");
        list += "<A " + attributes + ">" + linkText + "</A><BR>\n";
        if (close == npos)
            break;
        // Searching on from the '>' keeps a second "href" within the same tag from giving another
        // entry.
        at = findNoCase(map, "href", close);
    }
    return list;
}

// Reads the page as it stands now; nullopt when it cannot be read or is too large to be read.
std::optional<std::string> readPage(const platform::Files& files, const std::string& path) {
    return files.readBytes(path, platform::pageByteLimit);
}

void removeFromPage(RunContext& run, const std::string& page) {
    platform::Files& files = run.files;
    const std::string output = outputPagePath(run.placement, run.record.pagesWithoutBackup, page);
    if (output.empty() || !fileExists(files, page))
        return;
    // Left as it is (the output's closure copies it when a page refers to it).
    if (files.length(page).value_or(0) > platform::pageByteLimit) {
        run.record.recordFailure(page, "the page is larger than " + std::to_string(platform::pageByteLimit >> 20) +
                                           " MB, so it was not read");
        return;
    }
    // The directory must exist before the copy, hence the order. When output and page are one file
    // there is nothing to copy, and the edits change the page in place.
    if (!sameFile(output, page) && !(makeParentDirectory(files, output) && files.copy(page, output))) {
        run.record.recordFailure(output, "the page could not be written");
        return;
    }
    // The first two edits write the page only when they find what they take out; a page they
    // cannot write is found out by the last, which always writes it.
    if (auto text = readPage(files, output))
        removePictures(files, *text, output);
    // The file is read again before each edit, because the one before may have rewritten it;
    // reusing the earlier text would bring back what was just taken out.
    if (auto text = readPage(files, output))
        removeTagsContaining(files, *text, "img src", output);
    if (auto text = readPage(files, output))
        mapToLinkList(files, *text, output);
    if (auto text = readPage(files, output); !text || !removeApplets(files, *text, output))
        run.record.recordFailure(output, "the page could not be written");
}

} // namespace

RemovalCount removeImagesFromSite(RunContext& run) {
    const SiteState& site = run.site;
    RemovalCount count;
    std::vector<std::string> pages{site.indexFile}; // the index page is in the list too
    // Slots may be empty and the index page comes up twice; the filter below drops both cases,
    // keeping the first of several paths with the same key.
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        pages.emplace_back(site.pageList[i]);
    std::set<std::string> seen; // path keys
    std::erase_if(pages, [&](const std::string& page) {
        return page.empty() || isRemoteLink(page) || !seen.insert(platform::pathKey(page)).second;
    });
    for (const std::string& page : pages) {
        // Once one page was not reached, the count itself keeps the stop in force, so the caller
        // is not asked again and no later page is edited.
        if (count.notReached > 0 || run.events.stopRequested()) {
            // Stopped: the page goes into the output as it is.
            ++count.notReached;
            // In overwrite mode the untouched page is already where the output belongs.
            if (run.placement.mode != PlacementMode::Overwrite)
                copyIntoSaveTree(run, page);
            continue;
        }
        run.events.progress({"Removing images", ++count.done, pages.size(), 0, "page"});
        removeFromPage(run, page);
    }
    // This has to follow the last page, since the references are those of the finished output; it
    // runs after a stop as well.
    closeOutputReferences(run);
    return count;
}

bool removePictures(platform::Files& files, std::string text, const std::string& output) {
    ShieldedPage page(std::move(text));
    // With no picture element the left side is false, so the write is never tried; false therefore
    // means either nothing found or a failed write.
    return removePictureElements(page) && files.writeAtomic(output, page.page());
}

bool removeTagsContaining(platform::Files& files, std::string text, std::string_view find, const std::string& output) {
    ShieldedPage page(std::move(text));
    const std::string& searched = page.searched();
    if (find.empty() || !containsNoCase(searched, find))
        return false;
    for (std::size_t at = findNoCase(searched, find); at != npos;) {
        // The tag is taken to reach from the last '<' before the match to the first '>' after it.
        // A match at position 0 can have no '<' before it.
        const std::size_t open = at == 0 ? npos : searched.rfind('<', at - 1);
        const std::size_t close = searched.find('>', at + 1);
        // Without a '>' after this match there is none after a later one either, so the search can
        // end.
        if (close == npos)
            break;
        if (open == npos) {
            at = findNoCase(searched, find, at + find.size());
            continue;
        }
        page.replace(open, close + 1, "");
        // The text behind the cut has moved up to `open`, so the search goes on there. In "a<img
        // src=x>b" the match is at 2, open is 1 and close is 11; cutting 1 up to 12 leaves "ab",
        // searched again from 1.
        at = findNoCase(searched, find, open);
    }
    return files.writeAtomic(output, page.page());
}

bool mapToLinkList(platform::Files& files, const std::string& text, const std::string& output) {
    ShieldedPage page(text);
    const std::string& searched = page.searched();
    const std::size_t start = findNoCase(searched, "<MAP NAME");
    const std::size_t end = start == npos ? npos : findNoCase(searched, "</MAP", start);
    // Each search depends on the one before, so a missing start, end tag or '>' all arrive here as
    // npos and leave the file unwritten.
    const std::size_t close = end == npos ? npos : searched.find('>', end);
    if (close == npos)
        return false;
    // The list is built as a string of its own before replace() changes the text it was read from.
    // It covers the map up to its end tag, while the cut includes that tag.
    page.replace(start, close + 1, linkList(std::string_view(searched).substr(start, end - start)));
    return files.writeAtomic(output, page.page());
}

bool removeApplets(platform::Files& files, std::string text, const std::string& output) {
    static constexpr std::string_view opening = "<APPLET ";
    static constexpr std::string_view closing = "</APPLET>";
    ShieldedPage page(std::move(text));
    const std::string& searched = page.searched();
    for (std::size_t at = findNoCase(searched, opening); at != npos;) {
        const std::size_t end = findNoCase(searched, closing, at + opening.size());
        // An opening without a closing tag after it stays in the page; moving past it keeps the
        // loop from finding the same one forever.
        if (end == npos) {
            at = findNoCase(searched, opening, at + opening.size());
            continue;
        }
        page.replace(at, end + closing.size(), "");
        at = findNoCase(searched, opening, at);
    }
    // Written even when no applet was found: removeFromPage relies on this to learn that the
    // output cannot be written.
    return files.writeAtomic(output, page.page());
}

} // namespace kestrim

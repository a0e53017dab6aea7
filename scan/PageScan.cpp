#include "scan/PageScan.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostSystem.h"
#include "platform/HostPath.h"
#include "platform/RegularFile.h"
#include "scan/Applets.h"
#include "scan/Extract.h"

#include <algorithm>
#include <cstring>

namespace kestrim::scan {
namespace {

// The first "file://" (any case) at or after `from`. Pages hold few colons, and each occurrence
// has exactly one, so looking at the colons alone is a far shorter walk than trying every position.
std::size_t findFileUrl(std::string_view text, std::size_t from) {
    for (std::size_t colon = text.find(':', from + 4); colon != npos; colon = text.find(':', colon + 1)) {
        if (equalsNoCase(text.substr(colon - 4, 4), "file") && text.substr(colon + 1, 2) == "//")
            return colon - 4;
    }
    return npos;
}

// An absolute reference runs to the quote that closes it, a blank or the ">" of its tag, or to the
// end of the text: a reference written in running text (a manual that tells its reader to point a
// browser at "file:///...") is then only the address, not the paragraph up to the next quote.
std::size_t absoluteReferenceEnd(std::string_view text, std::size_t at) {
    const bool singleQuoted = at > 0 && text[at - 1] == '\'';
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || (singleQuoted && c == '\''))
            return i;
    }
    return text.size();
}

bool holdsMarkup(std::string_view comment) {
    return comment.find('<') != std::string_view::npos && comment.find('>') != std::string_view::npos;
}

// What opening a page for the scan learnt.
struct PageRead {
    bool opened = false;   // a regular file that could be opened
    bool tooLarge = false; // longer than platform::pageByteLimit: opened but not read
    bool scannedBefore = false; // the file was scanned under some path already: not read again
    bool read = false;     // and its bytes are in the buffer
    std::uint64_t length = 0;
    std::optional<platform::FileIdentity> identity; // of an opened file
};

// Reads the page, unless `scanned` already holds its file.
PageRead readPage(const platform::Files& files, std::string_view path, std::string& bytes,
                  const decltype(SiteState::scannedFiles)* scanned = nullptr) {
    const platform::RegularFile file = files.open(path);
    PageRead page{file.isOpen(), file.isOpen() && file.size() > platform::pageByteLimit,
                  file.isOpen() && scanned && scanned->contains(file.identity()), false, file.size()};
    // The read stops at the length the open learnt, so a page that grows meanwhile stays bounded.
    page.read = file.isOpen() && !page.tooLarge && !page.scannedBefore && file.readAllInto(bytes);
    if (page.read)
        page.length = bytes.size();
    else
        bytes.clear();
    if (file.isOpen())
        page.identity = file.identity();
    return page;
}

// The open of the read is the existence test, but for the paths fileExists settles without
// opening.
bool pageExists(std::string_view path, const PageRead& page) {
    return existsWithoutOpening(path).value_or(page.opened);
}

void extractAll(SiteState& site, const platform::Files& files, std::string_view path, std::string_view pageText,
                bool wasRead, PageBuffers& buffers) {
    const PageTarget target(site, files, path, wasRead, buffers.recorded);
    const FoldedText text(pageText, buffers.lowered);
    extractSourceReferences(target, text, "src");
    extractSourceReferences(target, text, "body background");
    extractSourceReferences(target, text, "lowsrc");
    extractLinkReferences(target, text, "href");
    scanApplets(target, text);
}

} // namespace

bool holdsFileUrl(std::string_view pageText) { return findFileUrl(pageText, 0) != npos; }

std::string stripComments(std::string_view pageText) {
    std::string text(pageText);
    stripCommentsInPlace(text);
    return text;
}

// What is kept moves towards the front, never past what is still to be searched.
void stripCommentsInPlace(std::string& text) {
    std::size_t kept = 0;   // length of the text kept so far, at the front
    std::size_t copied = 0; // where the part not yet moved begins
    const auto keepUpTo = [&](std::size_t end) {
        if (kept != copied)
            std::memmove(text.data() + kept, text.data() + copied, end - copied);
        kept += end - copied;
    };
    for (std::size_t from = 0;;) {
        const std::size_t open = text.find("!--", from);
        if (open == npos)
            break;
        const std::size_t close = text.find("-->", open + 3);
        if (close == npos)
            break;
        if (holdsMarkup(std::string_view(text).substr(open, close + 2 - open))) {
            keepUpTo(open);
            if (kept > 0)
                --kept; // the "<" that opens the comment, or whatever stands before "!--"
            copied = close + 3;
        }
        from = close + 3;
    }
    keepUpTo(text.size());
    text.resize(kept);
}

std::vector<TextRange> markupComments(std::string_view text) {
    std::vector<TextRange> comments;
    for (std::size_t from = 0;;) {
        const std::size_t open = text.find("!--", from);
        if (open == npos)
            break;
        const std::size_t close = text.find("-->", open + 3);
        if (close == npos)
            break;
        if (holdsMarkup(text.substr(open, close + 2 - open))) {
            const std::size_t before = comments.empty() ? 0 : comments.back().end;
            comments.push_back({open > before ? open - 1 : open, close + 3});
        }
        from = close + 3;
    }
    return comments;
}

void collectAbsoluteReferences(std::string_view pageText, SlotList<std::string>& references) {
    for (std::size_t at = findFileUrl(pageText, 0); at != npos;) {
        const std::size_t end = absoluteReferenceEnd(pageText, at);
        std::string reference(pageText.substr(at, end - at));
        const std::size_t bar = reference.find('|');
        if (bar != std::string::npos)
            reference.erase(0, bar - 1);
        std::replace(reference.begin(), reference.end(), '/', '\\');
        std::replace(reference.begin(), reference.end(), '|', ':');
        references.append(std::move(reference));
        at = findFileUrl(pageText, end);
    }
}

void resetSiteState(SiteState& site) {
    site.clearResources();
    site.clearPages();
    site.outsideImages.clear();
    site.indexFile.clear();
    site.currentPage.clear();
    site.totalBytes = 0;
    site.indexDir.clear();
    site.placedInSaveTree = false;
    site.siteLoaded = false;
    site.siteCrawled = false;
}

namespace {

void scanRead(SiteState& site, const platform::Files& files, EventSink& events, std::string_view path,
              const PageRead& page, PageBuffers& buffers) {
    std::string& text = buffers.text;
    site.pagesRead.record(path, page.opened ? std::optional<std::uint64_t>(page.length) : std::nullopt);
    if (findFileUrl(text, 0) != npos) {
        SlotList<std::string> references;
        collectAbsoluteReferences(text, references);
        events::AbsoluteReferences found{std::string(path), {}};
        for (std::string& reference : references)
            if (!reference.empty())
                found.references.push_back(std::move(reference));
        events.tell(found);
        site.absoluteRefsFound = true;
    }
    if (site.absoluteRefsFound) {
        resetSiteState(site);
        return;
    }
    site.currentPage = std::string(path);
    if (page.identity)
        site.scannedFiles.insert(*page.identity);
    if (page.tooLarge)
        events.tell(events::PageTooLarge{std::string(path)});
    else if (pageExists(path, page)) {
        stripCommentsInPlace(text);
        extractAll(site, files, path, text, page.read, buffers);
    }
    else
        events.tell(events::PageNotOpened{std::string(path)});
}

} // namespace

void scanPage(SiteState& site, const platform::Files& files, EventSink& events, std::string_view path) {
    PageBuffers buffers;
    scanRead(site, files, events, path, readPage(files, path, buffers.text), buffers);
}

void scanPageIfExists(SiteState& site, const platform::Files& files, EventSink& events, std::string_view path,
                      PageBuffers& buffers) {
    const PageRead page = readPage(files, path, buffers.text, &site.scannedFiles);
    if (page.scannedBefore)
        site.pagesRead.record(path, page.length);
    else if (pageExists(path, page))
        scanRead(site, files, events, path, page, buffers);
    else
        site.pagesRead.record(path, std::nullopt);
}

} // namespace kestrim::scan

#pragma once
#include "core/KeyIndex.h"
#include "core/SiteState.h"
#include "platform/Files.h"

#include <string>
#include <string_view>

namespace kestrim::scan {

// The references already recorded for one page, by their text as written: recording one again
// resolves to the same path against the same page, which the table already holds, so it is
// skipped early. A caller that scans many pages keeps one and lends it to each page in turn.
struct RecordedReferences {
    KeyIndex resources;
    KeyIndex pages;
    void clear() {
        resources.clear();
        pages.clear();
    }
};

// The page whose references are being recorded, with its directory worked out once: finding a
// page's directory asks the file system, and a page may hold thousands of references.
struct PageTarget {
    PageTarget(SiteState& state, const platform::Files& files, std::string_view pagePath);
    // pageIsAFile: the caller has just read the page, so directoryPart's existence test would
    // only repeat what is known. `room` is emptied and used for the page's recorded references.
    PageTarget(SiteState& state, const platform::Files& files, std::string_view pagePath, bool pageIsAFile,
               RecordedReferences& room);
    PageTarget(const PageTarget&) = delete;
    PageTarget& operator=(const PageTarget&) = delete;

    SiteState& site;
    const platform::Files& files;
    std::string page;
    std::string base; // directoryPart of the page

  private:
    RecordedReferences own_; // when no room is lent

  public:
    RecordedReferences& recorded;
};

// The local path a reference names, taken relative to the page's directory; backslashes only.
std::string resolveAgainst(std::string_view reference, std::string_view base);

// resolveAgainst for a reference that names a file to be read: a page writes a name as a URL,
// where "%20" stands for a blank. A reference with escapes names the file of its decoded name
// when no file has the name as written (a name may really hold "%") and the decoded one exists.
std::string resolveFileReference(const platform::Files& files, std::string_view reference, std::string_view base);

// The row's file was found by the decoded name of its reference: links to the files made from it
// are written with escapes too.
bool namedWithEscapes(const ResourceEntry& row);

// The directory part of a reference as written: the text before its last separator. Unlike
// directoryPart it never asks the file system, whose answer for a relative name would depend on
// the process's current directory rather than on the page.
std::string referenceDirectory(std::string_view reference);

// Records a resource once per file and page; the row keeps the reference as handed in.
void addResource(const PageTarget& target, std::string_view reference, ResourceKind kind);
// Records a page once per site.
void addPage(const PageTarget& target, std::string_view reference);

} // namespace kestrim::scan

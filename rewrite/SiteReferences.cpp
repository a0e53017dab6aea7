/*
 * Walks a site breadth-first, wholly inside the constructor: each queued page yields paths,
 * follow() records the files they open, and addPage() queues the pages and stylesheets among them.
 * Read files and referred files are kept as separate identity sets, so a starting page counts as
 * referred to only once some reference leads to it.
 */
#include "rewrite/SiteReferences.h"

#include "platform/HostSystem.h"
#include "platform/PathCompare.h"
#include "rewrite/TreePaths.h"
#include "scan/FileReferences.h"
#include "scan/Resolve.h"

namespace kestrim {

SiteReferences::SiteReferences(const platform::Files& files, const std::string& indexDir,
                               const std::vector<std::string>& pages)
    : files_(files), indexDir_(indexDir) {
    for (const std::string& page : pages)
        addPage(page, files_.open(page));
    while (!toRead_.empty()) {
        const std::string page = std::move(toRead_.front());
        toRead_.pop_front();
        const auto text = files_.readBytes(page, platform::pageByteLimit);
        // A page that gives no text stays listed but adds no references.
        if (!text)
            continue;
        const std::string dir = scan::referenceDirectory(page);
        for (const std::string& path : scan::localFilePaths(*text, scan::isStylesheet(page)))
            follow(path, dir);
    }
}

void SiteReferences::addPage(const std::string& page, const platform::RegularFile& file) {
    if (!file.isOpen()) {
        // A missing file has no identity to go by, so its path key keeps it from being listed
        // twice.
        if (missingPages_.insert(platform::pathKey(page)).second)
            pages_.push_back(page);
    } else if (readIdentities_.insert(file.identity()).second) {
        if (!scan::isStylesheet(page))
            pages_.push_back(page);
        // Only the first sighting of a file gets here, so two pages that link to each other are
        // queued once each and the walk ends.
        toRead_.push_back(page);
    }
}

// A path from the root ("/img/a.gif") starts at the site's directory, as it does on the site's
// server.
void SiteReferences::follow(const std::string& path, const std::string& dir) {
    // Reading front() needs a path that is not empty.
    const std::string target = path.front() == '/' || path.front() == '\\'
                                   ? scan::resolveAgainst(std::string_view(path).substr(1), indexDir_)
                                   : scan::resolveAgainst(path, dir);
    // Pages name the same files over and over: each name is looked at once.
    if (!namesSeen_.insert(platform::pathKey(target)).second || !relativeBelow(indexDir_, target))
        return;
    const platform::RegularFile file = files_.open(target);
    if (file.isOpen() && referredIdentities_.insert(file.identity()).second)
        referred_.push_back(target);
    // A missing page still goes to addPage() to be listed; a missing stylesheet is dropped.
    if (scan::holdsReferences(target) && (file.isOpen() || !scan::isStylesheet(target)))
        addPage(target, file);
}

bool SiteReferences::refersTo(const std::string& path) const {
    const platform::RegularFile file = files_.open(path);
    return file.isOpen() && referredIdentities_.contains(file.identity());
}

} // namespace kestrim

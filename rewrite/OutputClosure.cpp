#include "rewrite/OutputClosure.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"
#include "scan/FileReferences.h"
#include "scan/Resolve.h"

#include <deque>
#include <unordered_set>

namespace kestrim {
namespace {

bool isStylesheet(std::string_view path) { return endsWithNoCase(path, ".css"); }

// Files a browser reads for further references: pages (frames among them) and stylesheets.
bool holdsReferences(std::string_view path) {
    for (std::string_view ext : {".htm", ".html", ".shtml", ".shtm", ".xhtml", ".xht", ".css"})
        if (endsWithNoCase(path, ext))
            return true;
    return false;
}

class Closure {
public:
    Closure(std::string saveDir, std::string indexDir) : saveDir_(std::move(saveDir)), indexDir_(std::move(indexDir)) {}

    void seed(const std::string& page) {
        auto output = mirroredPath(saveDir_, indexDir_, page);
        if (output && visited_.insert(*output).second && fileExists(*output) && holdsReferences(*output))
            queue_.push_back(*output);
    }

    void run() {
        while (!queue_.empty()) {
            const std::string file = std::move(queue_.front());
            queue_.pop_front();
            const auto text = platform::readFileBytes(file);
            if (!text)
                continue;
            const std::string dir = scan::referenceDirectory(file);
            for (const std::string& reference : scan::fileReferences(*text, isStylesheet(file))) {
                const std::string path = scan::localFilePart(reference);
                if (path.empty())
                    continue;
                bring(path, dir);
                const std::string decoded = scan::percentDecoded(path);
                if (decoded != path && scan::localFilePart(decoded) == decoded)
                    bring(decoded, dir);
            }
        }
    }

private:
    // The output file a local path names from a file in `dir` of the output; a path from the
    // root ("/img/a.gif") starts at the output's top, the site's directory.
    std::string outputTarget(const std::string& path, const std::string& dir) const {
        if (path.front() == '/' || path.front() == '\\')
            return scan::resolveAgainst(std::string_view(path).substr(1), saveDir_);
        return scan::resolveAgainst(path, dir);
    }

    void bring(const std::string& path, const std::string& dir) {
        const std::string target = outputTarget(path, dir);
        const auto below = relativeBelow(saveDir_, target);
        if (!below || below->empty() || !visited_.insert(target).second)
            return;
        const std::string source = joinPath(indexDir_, *below);
        if (relativeBelow(saveDir_, source))
            return; // the save tree itself, seen from the site: never copied into itself
        if (!fileExists(target)) {
            if (existsByListing(target) || !fileExists(source) || sameFile(source, target))
                return;
            if (!makeParentDirectory(target) || !platform::copyFile(source, target))
                return;
        }
        if (holdsReferences(target))
            queue_.push_back(target);
    }

    std::string saveDir_;
    std::string indexDir_;
    std::unordered_set<std::string> visited_;
    std::deque<std::string> queue_;
};

} // namespace

void closeOutputReferences(SiteWindow& window) {
    const PlacementMode mode = placementMode(window);
    if (mode != PlacementMode::SaveTree && mode != PlacementMode::DrivePath)
        return;
    const SiteState& site = window.site;
    Closure closure(resolveSaveDir(window), site.indexDir);
    closure.seed(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        closure.seed(std::string(site.pageList[i]));
    for (const ResourceEntry& row : site.resourceTable)
        if (!row.page.empty())
            closure.seed(row.page);
    closure.run();
}

} // namespace kestrim

#include "rewrite/OutputClosure.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostSystem.h"
#include "platform/HostPath.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"
#include "scan/FileReferences.h"
#include "scan/Resolve.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <unordered_set>

namespace kestrim {
namespace {

namespace fs = std::filesystem;

// The file as the host resolves it (links followed); empty when that fails.
fs::path realPath(std::string_view path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(platform::toHostPath(path), ec);
    return ec ? fs::path() : real;
}

class Closure {
public:
    Closure(platform::Files& files, std::string saveDir, std::string indexDir, RunFailures& failures)
        : files_(files), saveDir_(std::move(saveDir)), indexDir_(std::move(indexDir)),
          realIndexDir_(realPath(indexDir_)), failures_(failures) {}

    void seed(const std::string& page) {
        auto output = mirroredPath(saveDir_, indexDir_, page);
        if (output && visited_.insert(*output).second && fileExists(files_, *output))
            read(*output, page);
    }

    void run() {
        while (!queue_.empty()) {
            const std::string file = std::move(queue_.front());
            queue_.pop_front();
            const auto text = files_.readBytes(file, platform::pageByteLimit);
            if (!text)
                continue;
            const std::string dir = scan::referenceDirectory(file);
            for (const std::string& path : scan::localFilePaths(*text, scan::isStylesheet(file)))
                bring(path, dir);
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
        if (!fileExists(files_, target)) {
            if (existsByListing(files_, target) || !fileExists(files_, source) || sameFile(source, target) ||
                !realInsideSite(source))
                return;
            if (!makeParentDirectory(files_, target) || !files_.copy(source, target)) {
                failures_.add(target, "the copy could not be made");
                return;
            }
        }
        read(target, source);
    }

    // A link inside the site may lead out of it: the file it names must lie inside as well.
    bool realInsideSite(const std::string& source) const {
        const fs::path real = realPath(source);
        if (real.empty() || realIndexDir_.empty())
            return false;
        const auto [dirEnd, fileAt] = std::mismatch(realIndexDir_.begin(), realIndexDir_.end(), real.begin(), real.end());
        return dirEnd == realIndexDir_.end() || (std::next(dirEnd) == realIndexDir_.end() && dirEnd->empty());
    }

    // Queues the output file for reading, once per file of the site it stands for: a link that
    // leads a folder of the site back into itself gives endless paths to one file, and the work
    // stays bounded by the files of the site.
    void read(const std::string& target, const std::string& source) {
        if (!scan::holdsReferences(target))
            return;
        const fs::path real = realPath(source);
        if (!real.empty() && readFiles_.insert(real.string()).second)
            queue_.push_back(target);
    }

    platform::Files& files_;
    std::string saveDir_;
    std::string indexDir_;
    fs::path realIndexDir_;
    std::unordered_set<std::string> visited_;
    std::unordered_set<std::string> readFiles_; // real paths of the site files whose output was read
    std::deque<std::string> queue_;
    RunFailures& failures_;
};

} // namespace

void closeOutputReferences(RunContext& run) {
    const PlacementMode mode = run.placement.mode;
    if (mode != PlacementMode::SaveTree && mode != PlacementMode::DrivePath)
        return;
    const SiteState& site = run.site;
    Closure closure(run.files, run.placement.saveDir, site.indexDir, run.record.failures);
    closure.seed(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        closure.seed(std::string(site.pageList[i]));
    for (const ResourceEntry& row : site.resourceTable)
        if (!row.page.empty())
            closure.seed(row.page);
    closure.run();
}

} // namespace kestrim

/*
 * Deletes the program's own picture files that no restored page shows any more.
 * directoriesToLookInto gathers the folders of the files referred to before and after the restore,
 * since a file dropped by the restore is named in the earlier set alone, and
 * removeUnreferencedOwnFiles lists each folder without its subfolders. refersToOwnFile stands
 * apart: it only answers a question and removes nothing.
 */
#include "rewrite/OwnFileTidy.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/DirectoryFacts.h"
#include "platform/HostPath.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/PictureSources.h"
#include "rewrite/Placement.h"
#include "rewrite/SaveDirCheck.h"
#include "rewrite/TreePaths.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace kestrim {
namespace {

namespace fs = std::filesystem;

// The directory lies in a save directory of the site: a folder between it and the index directory,
// or the directory itself, holds an output mark. The index directory's own mark is the record of
// the overwrite runs.
bool inSaveDirectory(const std::string& indexDir, const std::string& dir) {
    std::string at = dir;
    // For C:\site and C:\site\out\img, marks are looked for in out\img and then in out; at C:\site
    // the relative path is empty and the climb ends. A directory outside the site gets no step at
    // all.
    for (auto below = relativeBelow(indexDir, at); below && !below->empty();
         below = relativeBelow(indexDir, at)) {
        std::error_code ec;
        // A link or a failed look counts as a mark too, which leaves the directory's files alone.
        if (fs::symlink_status(platform::toHostPath(joinPath(at, outputMarkName)), ec).type() !=
            fs::file_type::not_found)
            return true;
        at = parentDirectory(at);
    }
    return false;
}

// The directories (system form) of the files the pages refer to, each once by where it resolves.
std::vector<std::string> directoriesToLookInto(const std::string& indexDir, const SiteReferences& before,
                                               const SiteReferences& after) {
    const std::string site = platform::resolvedDirectory(indexDir);
    std::set<std::string> seen;
    std::vector<std::string> dirs;
    for (const SiteReferences* references : {&before, &after})
        for (const std::string& file : references->referredFiles()) {
            const std::string dir = parentDirectory(file);
            const std::string resolved = platform::resolvedDirectory(dir);
            // The resolved form decides whether the directory lies in the site and whether it was
            // met before; the list takes the directory as the pages spell it.
            if (resolved.empty() || site.empty() || !platform::sameOrBelow(site, resolved) ||
                !seen.insert(resolved).second || inSaveDirectory(indexDir, dir))
                continue;
            dirs.push_back(dir);
        }
    return dirs;
}

} // namespace

void removeUnreferencedOwnFiles(platform::Files& files, const std::string& indexDir,
                                const SiteReferences& before, const SiteReferences& after,
                                std::vector<std::string>& removed, RunFailures& notRemoved) {
    for (const std::string& dir : directoriesToLookInto(indexDir, before, after)) {
        std::vector<std::string> own;
        std::error_code ec;
        for (fs::directory_iterator it(platform::toHostPath(dir), ec), end; !ec && it != end;
             it.increment(ec)) {
            // An error of its own: an entry whose type cannot be read is skipped, while an error
            // in ec would end the listing.
            std::error_code typeError;
            if (it->symlink_status(typeError).type() != fs::file_type::regular)
                continue;
            const std::string path = joinPath(dir, it->path().filename().string());
            if (isOwnNewFile(files, path) && !after.refersTo(path))
                own.push_back(path);
        }
        // Removal waits until the listing is done, because the standard leaves open whether an
        // iterator sees changes to its directory. Sorting gives a fixed order, which the listing
        // does not.
        std::sort(own.begin(), own.end());
        for (const std::string& path : own) {
            if (files.remove(path))
                removed.push_back(path);
            else
                notRemoved.add(path, "the file could not be removed");
        }
    }
}

bool refersToOwnFile(const platform::Files& files, const SiteReferences& references) {
    return std::any_of(references.referredFiles().begin(), references.referredFiles().end(),
                       [&](const std::string& path) {
                           const std::string extension = extensionPart(fileNamePart(path));
                           // The extension picks the test: PHOTO.JPE goes to isOwnConvertedFile,
                           // photo.gif to none.
                           if (equalsNoCase(extension, "webp") || equalsNoCase(extension, "avif"))
                               return isOwnNextFile(files, path);
                           return (equalsNoCase(extension, "jpg") || equalsNoCase(extension, "jpeg") ||
                                   equalsNoCase(extension, "jpe")) &&
                                  isOwnConvertedFile(files, path);
                       });
}

} // namespace kestrim

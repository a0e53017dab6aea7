/*
 * Mirrors site files into the output tree and removes stale output pages from it. The copies use
 * site.saveDir as it stands, so it must be set beforehand. placeUntouchedFiles depends on its
 * order: closeOutputReferences starts from pages that already exist in the output, so resources
 * and pages are copied first.
 */
#include "rewrite/OutputCopies.h"
#include "rewrite/OutputClosure.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"

namespace kestrim {
namespace {

bool isRemoteLink(std::string_view page) { return containsNoCase(page, "tp://") || containsNoCase(page, "mailto:"); }

} // namespace

bool copyIntoSaveTree(SiteWindow& window, const std::string& source) {
    auto target = mirroredPath(window.site.saveDir, window.site.indexDir, source);
    if (!target || !fileExists(source))
        return false;
    // When the mirrored place is the source itself, the file is already in place and must not be
    // copied onto itself.
    if (sameFile(*target, source))
        return true;
    if (makeParentDirectory(*target) && platform::copyFile(source, *target))
        return true;
    window.recordFailure(*target, "the copy could not be made");
    return false;
}

void placeUntouchedFiles(SiteWindow& window) {
    auto& site = window.site;
    const bool originalsStayShown = !equalsNoCase(site.replaceOption, "replace");
    for (std::size_t i = 0; i < site.resourceTable.slotCount(); ++i) {
        const ResourceEntry entry = site.resourceTable[i];
        if (entry.path.empty())
            continue;
        // Under "replace" only unselected resources are copied; under any other option the
        // selected ones are copied too.
        if (!entry.selected || originalsStayShown)
            copyIntoSaveTree(window, entry.path);
    }
    copyUntouchedPages(window);
    closeOutputReferences(window);
}

void copyUntouchedPages(SiteWindow& window) {
    auto& site = window.site;
    auto copyPage = [&](const std::string& page) {
        if (page.empty() || isRemoteLink(page))
            return;
        auto mirrored = mirroredPath(site.saveDir, site.indexDir, page);
        // A page already in the output may hold edits, which a fresh copy of the original would
        // wipe out.
        if (mirrored && !fileExists(*mirrored))
            copyIntoSaveTree(window, page);
    };
    copyPage(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        copyPage(std::string(site.pageList[i]));
}

void clearOutputPages(SiteWindow& window, const OutputPlacement& placement) {
    // In this mode an output page is the site's own page, so nothing may be deleted.
    if (placement.mode == PlacementMode::Overwrite)
        return;
    auto& table = window.site.resourceTable;
    for (std::size_t i = 0; i < table.slotCount(); ++i) {
        const std::string page = table[i].page;
        if (page.empty())
            continue;
        const std::string output = outputPagePath(window, placement, page);
        // Rows sharing a page are harmless: once the first has deleted the output, fileExists
        // fails for the rest.
        if (fileExists(output) && !sameFile(output, page))
            platform::deleteFile(output);
    }
}

} // namespace kestrim

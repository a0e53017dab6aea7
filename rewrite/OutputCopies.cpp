/*
 * Fills the output tree with the files a run leaves as they are, and takes an earlier run's output
 * pages out of it. Copies made here go through copyIntoSaveTree, which mirrors a path from the
 * index directory to the save directory and records a copy that fails. placeUntouchedFiles has to
 * copy the pages before it calls closeOutputReferences, since that call starts from the output
 * pages it finds on disk.
 */
#include "rewrite/OutputCopies.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "rewrite/OutputClosure.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"

namespace kestrim {
namespace {

bool isRemoteLink(std::string_view page) { return containsNoCase(page, "tp://") || containsNoCase(page, "mailto:"); }

} // namespace

bool copyIntoSaveTree(RunContext& run, const std::string& source) {
    auto target = mirroredPath(run.placement.saveDir, run.placement.indexDir, source);
    if (!target || !fileExists(run.files, source))
        return false;
    // A source that is its own mirrored place counts as in place, so no file is copied onto
    // itself.
    if (sameFile(*target, source))
        return true;
    if (makeParentDirectory(run.files, *target) && run.files.copy(source, *target))
        return true;
    run.record.recordFailure(*target, "the copy could not be made");
    return false;
}

void placeUntouchedFiles(RunContext& run, PassKind lastPass) {
    const bool originalsStayShown = lastPass != PassKind::Replace;
    // Whole, even when a stop is asked for meanwhile: the output's pages are to find every file
    // they show.
    run.events.progress({"Copying the other files", 0, 0, 0, "file"});
    for (std::size_t i = 0; i < run.site.resourceTable.slotCount(); ++i) {
        const ResourceEntry entry = run.site.resourceTable[i];
        if (entry.path.empty())
            continue;
        if (!entry.selected || originalsStayShown)
            copyIntoSaveTree(run, entry.path);
    }
    copyUntouchedPages(run);
    closeOutputReferences(run);
}

void copyUntouchedPages(RunContext& run) {
    const SiteState& site = run.site;
    auto copyPage = [&](const std::string& page) {
        if (page.empty() || isRemoteLink(page))
            return;
        auto mirrored = mirroredPath(run.placement.saveDir, run.placement.indexDir, page);
        // A page already in the output may hold the run's edits, and the original copied over it
        // would undo them.
        if (mirrored && !fileExists(run.files, *mirrored))
            copyIntoSaveTree(run, page);
    };
    copyPage(site.indexFile);
    for (std::size_t i = 0; i < site.pageList.slotCount(); ++i)
        copyPage(std::string(site.pageList[i]));
}

void clearOutputPages(RunContext& run) {
    if (run.placement.mode == PlacementMode::Overwrite)
        return;
    auto& table = run.site.resourceTable;
    for (std::size_t i = 0; i < table.slotCount(); ++i) {
        const std::string page = table[i].page;
        if (page.empty())
            continue;
        const std::string output = outputPagePath(run.placement, run.record.pagesWithoutBackup, page);
        // Several rows can name one page: the first removes its output and the later ones find
        // nothing there.
        if (fileExists(run.files, output) && !sameFile(output, page))
            run.files.remove(output);
    }
}

} // namespace kestrim

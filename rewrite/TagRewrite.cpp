#include "rewrite/TagRewrite.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"
#include "rewrite/LazyImages.h"
#include "rewrite/PageHold.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"

#include <algorithm>

namespace kestrim {
namespace {

void takeBack(platform::Files& files, const PlacedImage& placed) {
    if (placed.createdNow && !placed.file.empty())
        files.remove(placed.file);
}

// The pass's edits for every occurrence; the first tag that shows the picture decides whether ALT is added.
PassEdits passEdits(PassKind kind, const ResourceEntry& entry, const std::string& tag,
                    const std::string& link, const ImageFacts& facts) {
    PassEdits pass{OccurrenceEdit::None, entry.reference, link, false, facts, hostReferenceCase()};
    if (kind == PassKind::LowSrc)
        pass.edit = OccurrenceEdit::Lowsrc;
    if (kind == PassKind::Replace) {
        pass.edit = OccurrenceEdit::Replace;
        const bool markedName =
            containsNoCase(entry.reference, "KS") || containsNoCase(entry.reference, "LS");
        pass.addAlt = !markedName && !containsNoCase(tag, "ALT=");
    }
    return pass;
}

// The references of the rows that follow the job's row on the same page: the pictures that the
// pass will look for next in it.
std::vector<std::string> referencesOfPage(const SiteState& site, std::size_t index) {
    std::vector<std::string> references;
    if (!site.resourceTable.validSlot(index))
        return references;
    const SharedText& page = site.resourceTable[index].page;
    for (std::size_t i = index; i < site.resourceTable.slotCount() && site.resourceTable[i].page == page; ++i)
        references.push_back(site.resourceTable[i].reference);
    return references;
}

} // namespace

ImageFacts imageFacts(imaging::ImagingEngine& engine) {
    engine.SetMeasureUnit(imaging::measurePixels);
    return ImageFacts{engine.FileWidth(), engine.FileHeight(), engine.FileSizeOnDisk()};
}

ImageFacts fileFacts(platform::Files& files, const std::string& file) {
    imaging::ImagingEngine view(files);
    view.QueryFile(file);
    return imageFacts(view);
}

RewriteOutcome rewriteImageTags(RunContext& run, const ConversionJob& job, const ImageFacts& facts,
                                const std::string& link, const PlacedImage& placed, PageHold* hold) {
    const ResourceEntry& entry = job.entry;
    const std::string& original = entry.path;
    const std::string output = outputPagePath(run.placement, run.record.pagesWithoutBackup, entry.page);
    if (output.empty()) {
        takeBack(run.files, placed);
        dropResource(run, job.index, original);
        return RewriteOutcome::NoOutputPage;
    }
    if (hold && !hold->holds(output))
        hold->write(); // another page's edits go to its file before this page is read
    PageUnderEdit* const held = hold ? hold->heldPage(output) : nullptr;
    std::optional<PageUnderEdit> taken;
    std::string before;
    if (!held) {
        if (!fileExists(run.files, output) &&
            !(makeParentDirectory(run.files, output) && run.files.copy(entry.page, output))) {
            takeBack(run.files, placed);
            dropResource(run, job.index, original);
            run.record.recordFailure(output, "the page could not be written");
            return RewriteOutcome::WriteFailed;
        }
        // Only a hold edits the page again for the pictures that follow, and may put it back.
        before = readWholeFile(run.files, output);
        taken.emplace(hold ? before : std::move(before),
                      hold ? referencesOfPage(run.site, job.index) : std::vector<std::string>{});
    }
    PageUnderEdit& edited = held ? *held : *taken;

    // The commented-out markup that the scan passed over is neither searched nor edited, and stays.
    PageUnderEdit::Window text = edited.window(entry.reference);
    const ReferenceCase letterCase = hostReferenceCase();
    if (findAttributeValue(text.searched, entry.reference, 0, letterCase) == npos) {
        run.events.tell(events::ReferenceNotFound{entry.reference, entry.page});
        return RewriteOutcome::MissingReference;
    }
    // The picture's size and the image-map test belong to the first tag that shows it; a page that
    // only links to the picture has none.
    const std::size_t position = findPictureValue(text.searched, entry.reference, 0, letterCase);
    const std::string tag = position == npos ? std::string() : enclosingTag(text.searched, position);
    for (const std::string_view name : {"HEIGHT", "WIDTH"}) {
        const std::size_t tagEnd = position == npos ? npos : text.searched.find('>', position);
        if (tagEnd != npos && !containsNoCase(tag, std::string(name) + "=")) {
            text.searched.insert(tagEnd, sizeAttribute(name, facts));
            text.page.insert(tagEnd, sizeAttribute(name, facts));
        }
    }
    if (containsNoCase(tag, "USEMAP")) {
        takeBack(run.files, placed);
        dropResource(run, job.index, original);
        return RewriteOutcome::ImageMap;
    }
    // The page as writing it once per occurrence would leave it: every write added a line end,
    // and a page none of whose occurrences was edited went back unedited.
    const PassEdits pass = passEdits(job.pass, entry, tag, link, facts);
    const EditedPage shown = editOccurrences(text.searched, pass, text.page);
    if (shown.edited > 0) {
        const EditedPage searched = editOccurrences(text.searched, pass);
        if (job.choices.lazy) {
            const std::vector<std::size_t> lazy = lazyInsertionPoints(searched.text, searched.values);
            edited.putBack(text, insertLazyAttributes(shown.text, lazy),
                           insertLazyAttributes(searched.text, lazy));
        } else {
            edited.putBack(text, shown.text, searched.text);
        }
        edited.addLineEnds(shown.occurrences - 1);
    }
    edited.addLineEnds(1); // this picture's write
    if (held) {
        hold->hold(original, placed, job.pass);
        return RewriteOutcome::Held;
    }
    if (!writeEditedPage(run, edited, output)) {
        run.record.recordFailure(output, "the page could not be written");
        return RewriteOutcome::WriteFailed;
    }
    if (hold)
        hold->written(output, std::string(entry.page), std::move(edited), std::move(before), original, placed,
                      job.pass);
    return RewriteOutcome::Rewritten;
}

void dropResource(RunContext& run, std::size_t index, const std::string& path) {
    if (run.site.resourceTable.validSlot(index))
        run.site.resourceTable[index].selected = false;
    run.events.tell(events::RowDropped{index, path});
}

bool writeEditedPage(RunContext& run, const PageUnderEdit& page, const std::string& path) {
    if (run.files.writeAtomic(path, page.text()))
        return true;
    run.events.tell(events::PageNotAltered{path});
    return false;
}

} // namespace kestrim

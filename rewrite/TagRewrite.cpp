#include "rewrite/TagRewrite.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"
#include "rewrite/LazyImages.h"
#include "rewrite/PageHold.h"
#include "rewrite/Placement.h"
#include "rewrite/TreePaths.h"

#include <algorithm>

namespace kestrim {
namespace {

void takeBack(const PlacedImage& placed) {
    if (placed.createdNow && !placed.file.empty())
        platform::deleteFile(placed.file);
}

// The pass's edits for every occurrence; the first tag that shows the picture decides whether ALT is added.
PassEdits passEdits(const std::string& option, const ResourceEntry& entry, const std::string& tag,
                    const std::string& link, const ImageFacts& facts) {
    PassEdits pass{OccurrenceEdit::None, entry.reference, link, false, facts, hostReferenceCase()};
    if (equalsNoCase(option, "lowsrc"))
        pass.edit = OccurrenceEdit::Lowsrc;
    if (equalsNoCase(option, "replace")) {
        pass.edit = OccurrenceEdit::Replace;
        const bool markedName = containsNoCase(entry.reference, "KS") || containsNoCase(entry.reference, "LS");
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

ImageFacts imageFacts(Workbench& bench) {
    imaging::ImagingEngine& view = bench.lead2.FileWidth() > 0 ? bench.lead2 : bench.lead1;
    view.SetMeasureUnit(imaging::measurePixels);
    return ImageFacts{view.FileWidth(), view.FileHeight(), view.FileSizeOnDisk()};
}

RewriteOutcome rewriteImageTags(Workbench& bench, const ConversionJob& job, const std::string& link,
                                const PlacedImage& placed) {
    return rewriteImageTagsWith(bench.window, job, imageFacts(bench), link, placed, bench.pageHold);
}

RewriteOutcome rewriteImageTagsWith(SiteWindow& window, const ConversionJob& job, const ImageFacts& facts,
                                    const std::string& link, const PlacedImage& placed, PageHold* hold) {
    const ResourceEntry& entry = job.entry;
    const std::string& original = entry.path;
    const std::string output = outputPagePath(window, job.placement, entry.page);
    if (output.empty()) {
        takeBack(placed);
        dropResource(window, job.index, original);
        return RewriteOutcome::NoOutputPage;
    }
    if (hold && !hold->holds(output))
        hold->write(); // another page's edits go to its file before this page is read
    PageUnderEdit* const held = hold ? hold->heldPage(output) : nullptr;
    std::optional<PageUnderEdit> taken;
    if (!held) {
        if (!fileExists(output) && !(makeParentDirectory(output) && platform::copyFile(entry.page, output))) {
            takeBack(placed);
            dropResource(window, job.index, original);
            window.recordFailure(output, "the page could not be written");
            return RewriteOutcome::WriteFailed;
        }
        // Only a hold edits the page again for the pictures that follow.
        taken.emplace(readWholeFile(output),
                      hold ? referencesOfPage(window.site, job.index) : std::vector<std::string>{});
    }
    PageUnderEdit& edited = held ? *held : *taken;

    // The commented-out markup that the scan passed over is neither searched nor edited, and stays.
    PageUnderEdit::Window text = edited.window(entry.reference);
    const ReferenceCase letterCase = hostReferenceCase();
    if (findAttributeValue(text.searched, entry.reference, 0, letterCase) == npos) {
        window.desktop.messageBox("Cannot find the image " + entry.reference + " in the file " + platform::toHostPath(entry.page),
                                  "Kestrim Missing Image");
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
        takeBack(placed);
        dropResource(window, job.index, original);
        return RewriteOutcome::ImageMap;
    }
    // The page as writing it once per occurrence would leave it: every write added a line end,
    // and a page none of whose occurrences was edited went back unedited.
    const PassEdits pass = passEdits(job.replaceOption, entry, tag, link, facts);
    const EditedPage shown = editOccurrences(text.searched, pass, text.page);
    if (shown.edited > 0) {
        const EditedPage searched = editOccurrences(text.searched, pass);
        if (job.choices.lazy) {
            const std::vector<std::size_t> lazy = lazyInsertionPoints(searched.text, searched.values);
            edited.putBack(text, insertLazyAttributes(shown.text, lazy), insertLazyAttributes(searched.text, lazy));
        } else {
            edited.putBack(text, shown.text, searched.text);
        }
        edited.addLineEnds(shown.occurrences - 1);
    }
    edited.addLineEnds(1); // this picture's write
    if (held) {
        hold->hold(original, placed.file, job.replaceOption);
        return RewriteOutcome::Held;
    }
    if (!writeEditedPage(window.desktop, edited, output)) {
        window.recordFailure(output, "the page could not be written");
        return RewriteOutcome::WriteFailed;
    }
    if (hold)
        hold->written(output, std::string(entry.page), std::move(edited));
    return RewriteOutcome::Rewritten;
}

void dropResource(SiteWindow& window, std::size_t index, const std::string& path) {
    // The lines are in table order: the row's own line, not another page's line of the same file.
    auto& list = window.lstImages;
    const auto line = std::lower_bound(list.itemData.begin(), list.itemData.end(), index);
    const auto at = static_cast<std::size_t>(line - list.itemData.begin());
    if (line != list.itemData.end() && *line == index && at < list.selected.size() &&
        (platform::pathsEqual(list.lines[at], path) ||
         platform::pathsEqual(list.lines[at], platform::toHostPath(path))))
        list.selected[at] = false;
    if (window.site.resourceTable.validSlot(index))
        window.site.resourceTable[index].selected = false;
}

namespace {

bool writePageBytes(Desktop& desktop, std::string_view bytes, const std::string& path) {
    if (platform::writeFileAtomic(path, bytes))
        return true;
    desktop.messageBox("Cannot alter " + platform::toHostPath(path), "kestrim");
    return false;
}

} // namespace

bool writePageText(Desktop& desktop, const std::string& text, const std::string& path) {
    return writePageBytes(desktop, text + "\r\n", path);
}

bool writeEditedPage(Desktop& desktop, const PageUnderEdit& page, const std::string& path) {
    return writePageBytes(desktop, page.text(), path);
}

} // namespace kestrim

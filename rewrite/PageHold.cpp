/*
 * Gathers the edits of one output page in memory and writes them together. written starts a hold,
 * hold adds pictures to it, and write empties it and counts those pictures as converted. undo_
 * outlives the hold: it lasts until the pass turns to another page or revert uses it, so a page
 * can be put back even after its edits have reached the disk.
 */
#include "rewrite/PageHold.h"

#include "platform/PathCompare.h"
#include "rewrite/TagRewrite.h"

#include <utility>

namespace kestrim {

PageHold::~PageHold() {
    try {
        write();
    } catch (...) {
        // Ending the hold while an exception ends the pass: the failure is the pass's to report.
    }
}

bool PageHold::holds(const std::string& output) const {
    return !output_.empty() && platform::pathsEqual(output, output_);
}

PageUnderEdit* PageHold::heldPage(const std::string& output) {
    return edited_ && holds(output) ? &*edited_ : nullptr;
}

PageHold::Conversion PageHold::conversion(const std::string& original, const PlacedImage& placed,
                                          PassKind pass) const {
    const PictureResult* counted = run_.record.pictures.find(original);
    return {original, placed, pass, !counted ? "" : pass == PassKind::Replace ? counted->replacement : counted->lowsrc};
}

void PageHold::written(const std::string& output, const std::string& page, PageUnderEdit edited, std::string before,
                       const std::string& original, const PlacedImage& placed, PassKind pass) {
    // Edits still held go to disk first, or they would be lost when edited_ is replaced below.
    write();
    output_ = output;
    page_ = page;
    edited_.emplace(std::move(edited));
    // The same page written again (a linked file's row came between its pictures) keeps the file as
    // it was before the pass's first edit.
    if (undo_.page != page || !platform::pathsEqual(undo_.output, output))
        undo_ = {page, output, std::move(before), {}};
    undo_.conversions.push_back(conversion(original, placed, pass));
}

void PageHold::hold(const std::string& original, const PlacedImage& placed, PassKind pass) {
    changed_ = true;
    held_.push_back(conversion(original, placed, pass));
    undo_.conversions.push_back(held_.back());
}

void PageHold::clear() {
    output_.clear();
    page_.clear();
    edited_.reset();
    held_.clear();
    changed_ = false;
}

void PageHold::revert() {
    // The held edits are dropped unwritten, since the page's old text replaces them anyway.
    Undo undo = std::exchange(undo_, {});
    clear();
    if (undo.output.empty())
        return;
    // When the page cannot be put back it may still show the new files, so they and their counts
    // stay.
    if (!run_.files.writeAtomic(undo.output, undo.before)) {
        run_.events.tell(events::PageNotAltered{undo.output});
        run_.record.recordFailure(undo.output, "the page could not be put back as it was");
        return;
    }
    // Newest first: a picture converted from "" to a.jpg and then to b.jpg gets a.jpg back, then
    // "", its state before the pass.
    for (auto it = undo.conversions.rbegin(); it != undo.conversions.rend(); ++it) {
        run_.record.pictures.converted(it->original, it->countedBefore, it->pass);
        if (it->placed.createdNow && !it->placed.file.empty())
            run_.files.remove(it->placed.file);
    }
}

void PageHold::writeUnlessNextIs(const std::string& page, bool image) {
    if (!image || page != page_)
        write();
    if (page != undo_.page)
        undo_ = {}; // the pass is done with the page it edited
}

void PageHold::writeIfAt(const std::string& path) {
    if (holds(path))
        write();
}

void PageHold::write() {
    // The hold is emptied before the write, so that if the write throws, the destructor finds
    // nothing to write again.
    const std::string output = std::exchange(output_, {});
    std::optional<PageUnderEdit> edited = std::exchange(edited_, std::nullopt);
    std::vector<Conversion> held = std::exchange(held_, {});
    const bool changed = changed_;
    clear();
    if (!edited || !changed)
        return;
    if (!writeEditedPage(run_, *edited, output)) {
        run_.record.recordFailure(output, "the page could not be written");
        return;
    }
    for (const Conversion& conversion : held)
        run_.record.pictures.converted(conversion.original, conversion.placed.file, conversion.pass);
}

} // namespace kestrim

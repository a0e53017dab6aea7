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

void PageHold::written(const std::string& output, const std::string& page, PageUnderEdit edited) {
    write();
    output_ = output;
    page_ = page;
    edited_.emplace(std::move(edited));
}

void PageHold::hold(const std::string& original, const std::string& newFile, PassKind pass) {
    changed_ = true;
    held_.push_back({original, newFile, pass});
}

void PageHold::writeUnlessNextIs(const std::string& page, bool image) {
    if (!image || page != page_)
        write();
}

void PageHold::writeIfAt(const std::string& path) {
    if (holds(path))
        write();
}

void PageHold::write() {
    const std::string output = std::exchange(output_, {});
    page_.clear();
    std::optional<PageUnderEdit> edited = std::exchange(edited_, std::nullopt);
    std::vector<Conversion> held = std::exchange(held_, {});
    const bool changed = std::exchange(changed_, false);
    if (!edited || !changed)
        return;
    if (!writeEditedPage(run_, *edited, output)) {
        run_.record.recordFailure(output, "the page could not be written");
        return;
    }
    for (const Conversion& conversion : held)
        run_.record.pictures.converted(conversion.original, conversion.newFile, conversion.pass);
}

} // namespace kestrim

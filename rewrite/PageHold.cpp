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

std::optional<std::string> PageHold::heldFile(const std::string& output) const {
    if (!text_ || !holds(output))
        return std::nullopt;
    return *text_ + "\r\n";
}

void PageHold::written(const std::string& output, const std::string& page) {
    write();
    output_ = output;
    page_ = page;
}

void PageHold::hold(std::string text, const std::string& original, const std::string& newFile,
                    const std::string& replaceOption) {
    text_ = std::move(text);
    held_.push_back({original, newFile, replaceOption});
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
    std::optional<std::string> text = std::exchange(text_, std::nullopt);
    std::vector<Conversion> held = std::exchange(held_, {});
    if (!text)
        return;
    if (!writePageText(window_.desktop, *text, output)) {
        window_.recordFailure(output, "the page could not be written");
        return;
    }
    for (const Conversion& conversion : held)
        window_.pictureResults.converted(conversion.original, conversion.newFile, conversion.replaceOption);
}

} // namespace kestrim

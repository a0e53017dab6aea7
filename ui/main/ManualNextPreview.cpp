// The compressed view of the "Manual Processing" tab showing the WebP or AVIF file that a page
// would offer beside the picture, in place of the JPEG preview.
#include "ui/main/ManualTab.h"

#include "imaging/ModernFormats.h"

namespace kestrim {
namespace {

constexpr int jpegOption = 0;

NextFormat formatOfOption(int option) { return option == 1 ? NextFormat::Webp : NextFormat::Avif; }

std::size_t indexOf(NextFormat format) { return format == NextFormat::Webp ? 0 : 1; }

const char* nameOf(NextFormat format) { return format == NextFormat::Webp ? "WebP" : "AVIF"; }

// The format of the file the IMG shows, as the user knows it.
std::string shownFormatName(const platform::Files& files, const std::string& original, bool converted) {
    return !converted && isGif(files, original) ? "GIF" : "JPEG";
}

} // namespace

// Each image opens the formats the page would offer it in; a format that it is not offered in
// leaves the view on the JPEG.
void ManualTab::openNextPreviews() {
    nextPreviews_ = {};
    const ModernChoices choices = links_.modernChoices ? links_.modernChoices() : ModernChoices{};
    rbpreviewVisible = choices.nextGeneration();
    rbpreview[1].enabled = rbpreview[2].enabled = false;
    if (walking() && rbpreviewVisible) {
        const bool converted = walk_->pass() == PassKind::Replace;
        for (const NextFormat format : formatsFor(links_.files, walk_->currentPath(), converted, choices))
            rbpreview[format == NextFormat::Webp ? 1 : 2].enabled = true;
    }
    for (std::size_t i = 0; i < rbpreview.size(); ++i)
        if (rbpreview[i].selected && !rbpreview[i].enabled) {
            rbpreview[i].selected = false;
            rbpreview[jpegOption].selected = true;
        }
    lblnextgen.caption.clear();
}

void ManualTab::rbpreviewClick(int option) {
    if (option < 0 || option >= static_cast<int>(rbpreview.size()) || !rbpreview[option].enabled)
        return;
    for (std::size_t i = 0; i < rbpreview.size(); ++i)
        rbpreview[i].selected = static_cast<int>(i) == option;
    showChosenPreview();
}

void ManualTab::showChosenPreview() {
    if (!previewCompressed_)
        return;
    for (std::size_t i = 1; i < rbpreview.size(); ++i)
        if (rbpreview[i].selected) {
            showNextPreview(formatOfOption(static_cast<int>(i)));
            return;
        }
    showJpegPreview();
}

void ManualTab::showJpegPreview() {
    lblnextgen.caption.clear();
    Lead2.SetImageHandle(jpegPreview_);
    placeAtScale(Lead2, 0, 0);
    showPreviewFacts(false);
    alignCompressedView();
}

// The file is made from the original the way the walk's end makes it: for a replacement, as alike
// to the original as the JPEG preview is; for a low-resolution copy, beside the original the IMG
// still shows.
void ManualTab::showNextPreview(NextFormat format) {
    NextPreview& next = nextPreviews_[indexOf(format)];
    const bool converted = walk_->pass() == PassKind::Replace;
    const std::string original = lbloriginal.tag;
    const CandidateRequest request{original, converted ? lblcompressed.tag : original, converted, {format}};
    if (!next.made) {
        showHourglass(links_.desktop);
        links_.desktop.runLongWork([&] {
            for (const Candidate& candidate : makeCandidates(links_.files, request)) {
                auto picture = std::make_shared<imaging::DecodedImage>();
                if (imaging::decodeAnyPicture(candidate.bytes, *picture) == 0) {
                    next.bytes = candidate.bytes.size();
                    next.picture = std::move(picture);
                }
            }
        });
        next.made = true;
        restoreCursor(links_.desktop);
    }
    const std::string shownName = shownFormatName(links_.files, original, converted);
    if (!next.picture) {
        showJpegPreview();
        lblnextgen.caption = std::string("No ") + nameOf(format) + " file is smaller than the " + shownName +
                             ": the page shows the " + shownName + " alone.";
        return;
    }
    const auto shownBytes = links_.files.length(request.shown).value_or(0);
    Lead2.SetImageHandle(next.picture);
    Lead2.ClearFileFacts();
    placeAtScale(Lead2, 0, 0);
    lblnewwidth.caption = "Width : " + std::to_string(next.picture->width);
    lblnewheight.caption = "Height : " + std::to_string(next.picture->height);
    lblnewsize.caption = "Bytes : " + std::to_string(next.bytes);
    lblnextgen.caption = std::string(nameOf(format)) + " file: " + std::to_string(next.bytes) + " bytes, " +
                         std::to_string(shownBytes ? (next.bytes * 100 + shownBytes / 2) / shownBytes : 0) +
                         "% of the " + shownName + " (" + std::to_string(shownBytes) + " bytes)";
    alignCompressedView();
}

} // namespace kestrim

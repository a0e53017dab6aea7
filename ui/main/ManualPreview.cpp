// The two previews of the "Manual Processing" tab: the original and its compressed copy, with
// their facts.
#include "ui/main/ManualTab.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/PreviewFiles.h"
#include "rewrite/Placement.h"
#include "ui/messages/RunMessages.h"

#include <cctype>
#include <cmath>

namespace kestrim {
namespace {

// A number as the labels write it: a blank where a plus sign would stand (120 gives " 120").
std::string signedText(double value) {
    const long long whole = std::llround(value);
    std::string text = whole < 0 ? "" : " ";
    text += std::to_string(whole);
    return text;
}

// The extension of the image's file name, letters and digits only, for the preview file's name.
std::string previewExtension(const std::string& path) {
    std::string extension;
    for (const char c : extensionPart(fileNamePart(path)))
        if (std::isalnum(static_cast<unsigned char>(c)) && extension.size() < 8)
            extension += c;
    return extension;
}

void setFacts(Label& width, Label& height, Label& size, const std::string& sizeCaption,
              const imaging::ImagingEngine& view) {
    width.caption = "Width :" + signedText(view.FileWidth());
    height.caption = "Height :" + signedText(view.FileHeight());
    size.caption = sizeCaption + signedText(static_cast<double>(view.FileSizeOnDisk()));
}

} // namespace

void ManualTab::rbcompressClick(int option) {
    if (option < 0 || option > otherOption)
        return;
    rbcompress.selected = option;
    compressPreview(option);
}

void ManualTab::txtother2Change(const std::string& text) {
    txtother2.text = text.substr(0, otherBoxMaxLength);
    rbcompress.captions[otherOption] = txtother2.text + "%";
    links_.processing.qualityText = rbcompress.captions[otherOption];
}

void ManualTab::compressPreview(int option) {
    const std::string caption = rbcompress.captions[static_cast<std::size_t>(option)];
    if (caption == "Other") {
        txtother2.enabled = true;
        txtother2Change(links_.otherQualityText());
        links_.setFocus("txtother2");
        return;
    }
    // The box stays open to another value for as long as "Other" is the option chosen.
    txtother2.enabled = option == otherOption;
    if (option == otherOption && !isWholeQuality(txtother2.text)) {
        links_.events.tell(events::StartRefused{events::StartRefusal::OtherQualityInvalid});
        links_.setFocus("txtother2");
        return;
    }
    const auto original = Lead1.ImageHandle();
    if (!walking() || !original)
        return;
    const int factor = imaging::engineQualityFactor(leadingNumber(caption));
    const std::string target = lblcompressed.tag;
    int status = imaging::errorNoImage;
    std::shared_ptr<const imaging::DecodedImage> compressed;
    showHourglass(links_.desktop);
    links_.desktop.runLongWork([&] {
        imaging::ImagingEngine scratch(links_.files);
        scratch.SetImageHandle(original);
        status = scratch.SaveFile(target, imaging::formatJpeg, 24, factor, false);
        if (status == 0)
            status = scratch.LoadFile(target);
        compressed = scratch.ImageHandle();
    });
    previewCompressed_ = status == 0;
    if (!previewCompressed_) {
        links_.record.recordFailure(target, "the compressed preview could not be made");
        clearCompressedSide();
        restoreCursor(links_.desktop);
        return;
    }
    jpegPreview_ = compressed;
    nextPreviews_ = {}; // made again for the JPEG on show, whose likeness they keep
    Lead2.SetImageHandle(compressed);
    placeAtScale(Lead2, 0, 0);
    restoreCursor(links_.desktop);
    showChosenPreview();
}

void ManualTab::showPreviewFacts(bool original) {
    if (original) {
        Lead1.QueryFile(lbloriginal.tag);
        setFacts(lblorigwidth, lblorigheight, lblorigsize, "Bytes : ", Lead1);
    } else {
        Lead2.QueryFile(lblcompressed.tag);
        setFacts(lblnewwidth, lblnewheight, lblnewsize, "Bytes :", Lead2);
    }
}

void ManualTab::clearCompressedSide() {
    previewCompressed_ = false;
    jpegPreview_.reset();
    nextPreviews_ = {};
    lblnextgen.caption.clear();
    Lead2.SetImageHandle(nullptr);
    Lead2.ClearFileFacts();
    Lead2.PlaceImage(0, 0, 0, 0);
    lblnewwidth.caption = "Width : ";
    lblnewheight.caption = "Height : ";
    lblnewsize.caption = "Bytes : ";
}

void ManualTab::clearPreview() {
    lblorigwidth.caption = "Width : ";
    lblorigheight.caption = "Height : ";
    lblorigsize.caption = "Bytes : ";
    clearCompressedSide();
    // Facts left in the views would be taken for the next run's image facts.
    Lead1.SetImageHandle(nullptr);
    Lead1.ClearFileFacts();
    Lead1.PlaceImage(0, 0, 0, 0);
    showScale();
}

std::string ManualTab::makePreviewCopy(const std::string& path) {
    const std::string extension = previewExtension(path);
    previewTempPath_ = platform::previewFilePath(extension);
    // A copy that cannot be made leaves no preview to show: the compressed preview is written to
    // the same place and says so when it cannot be.
    if (!links_.files.copy(path, previewTempPath_))
        links_.files.remove(previewTempPath_);
    lbloriginal.tag = path;
    lblcompressed.tag = previewTempPath_;
    return previewTempPath_;
}

void ManualTab::deletePreviewFile() {
    if (!previewTempPath_.empty() && fileExists(links_.files, previewTempPath_))
        links_.files.remove(previewTempPath_);
}

bool ManualTab::loadOriginal(const std::string& path) {
    int status = imaging::errorNoImage;
    std::shared_ptr<const imaging::DecodedImage> image;
    links_.desktop.runLongWork([&] {
        imaging::ImagingEngine scratch(links_.files);
        status = scratch.LoadFile(path);
        image = scratch.ImageHandle();
    });
    if (status != 0 || !image) {
        // Nothing of this image is on show, so there is nothing to save: the user goes on with Next.
        btnSaveImage.enabled = false;
        walk_->leaveAsUnreadable();
        links_.events.tell(events::PictureNotLoaded{path, status});
        restoreCursor(links_.desktop);
        return false;
    }
    Lead1.SetImageHandle(image);
    placeAtScale(Lead1, 0, 0);
    return true;
}

} // namespace kestrim

// Handlers of the "Advanced Processing" tab: replacement options, compression factor, save directory.
#include "ui/main/AdvancedTab.h"

#include "platform/Settings.h"
#include "ui/chooser/DirectoryConflicts.h"
#include "ui/messages/RunMessages.h"

namespace kestrim {

void AdvancedTab::setLowSrcChecked(bool checked) {
    // Stops the two exclusive boxes from calling each other without end: ticking one unticks the
    // other, whose handler then finds itself unticked and goes no further.
    if (chklowsrc.checked == checked)
        return;
    chklowsrc.checked = checked;
    lowSrcClicked();
}

void AdvancedTab::setReplaceImageChecked(bool checked) {
    // Runs no handler, unlike the other setters, so replaceOption stays as it is.
    chkreplaceimage.checked = checked;
}

void AdvancedTab::setRemoveImagesChecked(bool checked) {
    if (chkremoveimages.checked == checked)
        return;
    chkremoveimages.checked = checked;
    removeImagesClicked();
}

void AdvancedTab::setOverwriteHtmlChecked(bool checked) {
    if (chkoverwritehtml.checked == checked)
        return;
    chkoverwritehtml.checked = checked;
    overwriteHtmlClicked();
}

void AdvancedTab::lowSrcClicked() {
    if (chklowsrc.checked)
        setRemoveImagesChecked(false);
    // Assigned after the other box is unticked, because that runs removeImagesClicked, which sets
    // Remove.
    links_.processing.replaceOption = ReplaceOption::LowSrc;
}

void AdvancedTab::removeImagesClicked() {
    if (chkremoveimages.checked) {
        setLowSrcChecked(false);
        setReplaceImageChecked(false);
    }
    // Has to come last for the same reason: unticking LOW SRC above runs lowSrcClicked, which sets
    // LowSrc.
    links_.processing.replaceOption = ReplaceOption::Remove;
}

void AdvancedTab::overwriteHtmlClicked() {
    if (chkoverwritehtml.checked) {
        txtsavedir.enabled = false;
        lblsavedir.enabled = false;
        // Only the box is emptied; the stored SaveDir is left alone, so that unticking can read it
        // back below.
        txtsavedir.text.clear();
        return;
    }
    const std::string saveDir = platform::readSetting("General", "SaveDir");
    txtsavedir.text = saveDir.empty() ? defaultSaveDirName : saveDir;
    txtsavedir.enabled = true;
    lblsavedir.enabled = true;
    links_.setFocus("txtsavedir");
    txtsavedir.selectAll();
}

void AdvancedTab::rbJpegClick(int option) {
    // Keeps the option a valid index into the captions.
    if (option < 0 || option > otherOption)
        return;
    ProcessingState& processing = links_.processing;
    rbJpeg.selected = option;
    processing.compressionChosen = true;
    if (option == otherOption) {
        txtOther.visible = true;
        links_.setFocus("txtOther");
    } else {
        txtOther.visible = false;
        txtOther.text.clear();
        rbJpeg.captions[otherOption] = "Other";
    }
    // Read after the branch above, which may have reset a caption. With Other chosen and nothing
    // typed yet this is "Other"; typing 65 makes it "65%" through txtOtherChange.
    processing.qualityText = rbJpeg.captions[static_cast<std::size_t>(option)];
    processing.qualityIndex = option;
}

void AdvancedTab::txtOtherChange(const std::string& text) {
    txtOther.text = text.substr(0, otherBoxMaxLength);
    rbJpeg.captions[otherOption] = txtOther.text + "%";
    links_.processing.qualityText = rbJpeg.captions[otherOption];
}

void AdvancedTab::saveDirLostFocus() {
    const std::string htmlDir = platform::readSetting("General", "HTMLDir");
    // A save directory equal to the HTML directory is not stored: the user is told and the chooser
    // opens instead.
    if (sameDirectoryIgnoringCase(txtsavedir.text, htmlDir)) {
        showConflict(links_.desktop, DirectoryConflict::SaveBoxLeft);
        picGetdirClick();
    } else {
        platform::writeSetting("General", "SaveDir", txtsavedir.text);
    }
    // Leaving the box by way of another tab ends on this tab again, conflict or not.
    links_.tabs.select(tabAdvanced);
}

bool AdvancedTab::otherQualityAccepted() {
    // The preset factors pass unchecked; the typed text matters only while Other is selected.
    if (rbJpeg.selected != otherOption || isWholeQuality(txtOther.text))
        return true;
    links_.desktop.showMessage(*messageFor(events::StartRefused{events::StartRefusal::OtherQualityInvalid}));
    links_.setFocus("txtOther");
    return false;
}

} // namespace kestrim

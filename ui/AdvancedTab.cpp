// Handlers of the "Advanced Processing" tab: replacement options, compression factor, save directory.
#include "ui/AdvancedTab.h"

#include "ui/MainWindowModel.h"

#include "core/Settings.h"
#include "core/Text.h"
#include "ui/DirectoryConflicts.h"

namespace kestrim {

void AdvancedTab::setLowSrcChecked(bool checked) {
    // Returning when nothing changes also ends the chain of handlers: removeImagesClicked()
    // unchecks this box, which runs lowSrcClicked(), and that goes no further for an unchecked
    // box.
    if (chklowsrc.checked == checked)
        return;
    chklowsrc.checked = checked;
    lowSrcClicked();
}

void AdvancedTab::setReplaceImageChecked(bool checked) { chkreplaceimage.checked = checked; }

void AdvancedTab::setRemoveImagesChecked(bool checked) {
    if (chkremoveimages.checked == checked)
        return;
    chkremoveimages.checked = checked;
    removeImagesClicked();
}

void AdvancedTab::setOverwriteHtmlChecked(bool checked) {
    if (main_.window.chkoverwritehtml.checked == checked)
        return;
    main_.window.chkoverwritehtml.checked = checked;
    overwriteHtmlClicked();
}

void AdvancedTab::lowSrcClicked() {
    if (chklowsrc.checked)
        setRemoveImagesChecked(false);
    // This has to follow the uncheck above, because removeImagesClicked() may run inside it and
    // write "remove".
    main_.site().replaceOption = "lowsrc";
}

void AdvancedTab::removeImagesClicked() {
    if (chkremoveimages.checked) {
        setLowSrcChecked(false);
        setReplaceImageChecked(false);
    }
    // Unchecking the low-source box above may just have written "lowsrc", so this assignment has
    // to stay last.
    main_.site().replaceOption = "remove";
}

void AdvancedTab::overwriteHtmlClicked() {
    TextBox& box = main_.window.txtsavedir;
    if (main_.window.chkoverwritehtml.checked) {
        box.enabled = false;
        lblsavedir.enabled = false;
        // Only the box is emptied. The stored SaveDir setting is left alone, so unticking the
        // option can bring the directory back from it.
        box.text.clear();
        return;
    }
    const std::string saveDir = readSetting("General", "SaveDir");
    box.text = saveDir.empty() ? defaultSaveDirName : saveDir;
    box.enabled = true;
    lblsavedir.enabled = true;
    main_.setFocus("txtsavedir");
    box.selectAll();
}

void AdvancedTab::rbJpegClick(int option) {
    // The upper bound is inclusive because otherOption is itself a choice. An index outside the
    // range changes nothing.
    if (option < 0 || option > MainWindowModel::otherOption)
        return;
    rbJpeg.selected = option;
    main_.site().compressionChosen = true;
    if (option == MainWindowModel::otherOption) {
        txtOther.visible = true;
        main_.setFocus("txtOther");
    } else {
        txtOther.visible = false;
        txtOther.text.clear();
        // The caption may still read "45%" from earlier typing, so it is reset together with the
        // box.
        rbJpeg.captions[MainWindowModel::otherOption] = "Other";
    }
    // With "Other" just chosen and nothing typed, this text is "Other" and holds no number;
    // otherQualityAccepted() then refuses the empty box.
    main_.site().qualityText = rbJpeg.captions[static_cast<std::size_t>(option)];
    main_.site().qualityIndex = option;
}

void AdvancedTab::txtOtherChange(const std::string& text) {
    txtOther.text = text.substr(0, MainWindowModel::otherBoxMaxLength);
    // Typing 45 makes the caption and the quality text "45%", and an empty box gives "%".
    // Half-typed values pass through here, since otherQualityAccepted() does the judging.
    rbJpeg.captions[MainWindowModel::otherOption] = txtOther.text + "%";
    main_.site().qualityText = rbJpeg.captions[MainWindowModel::otherOption];
}

void AdvancedTab::saveDirLostFocus() {
    const std::string htmlDir = readSetting("General", "HTMLDir");
    // On a clash with the HTML directory the setting keeps its previous value, and the chooser
    // opens after the message.
    if (sameDirectoryIgnoringCase(main_.window.txtsavedir.text, htmlDir)) {
        showConflict(main_.desktop(), DirectoryConflict::SaveBoxLeft);
        picGetdirClick();
    } else {
        writeSetting("General", "SaveDir", main_.window.txtsavedir.text);
    }
    main_.SSTab1.select(MainWindowModel::tabAdvanced);
}

void AdvancedTab::saveDirChange(const std::string& text) { main_.window.txtsavedir.text = text; }

bool isWholeQuality(const std::string& text) {
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // The length test comes before std::stoi, which would throw on a number too large for an int.
    // "007" passes as 7, while "000", "101" and "45%" are refused.
    return digitsOnly && text.size() <= 3 && std::stoi(text) >= 1 && std::stoi(text) <= 100;
}

bool AdvancedTab::otherQualityAccepted() {
    if (rbJpeg.selected != MainWindowModel::otherOption || isWholeQuality(txtOther.text))
        return true;
    main_.desktop().messageBox(wholeQualityText, "Kestrim Compression Level", MessageIcon::Exclamation);
    main_.setFocus("txtOther");
    return false;
}

void AdvancedTab::picGetdirClick() {
    main_.chooser.open("main");
}

} // namespace kestrim

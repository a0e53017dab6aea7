// Handlers of the "Advanced Processing" tab: replacement options, compression factor, save directory.
#include "ui/MainWindowModel.h"

#include "core/Settings.h"
#include "core/Text.h"
#include "platform/PathCompare.h"

namespace kestrim {

void MainWindowModel::setLowSrcChecked(bool checked) {
    if (chklowsrc.checked == checked)
        return;
    chklowsrc.checked = checked;
    lowSrcClicked();
}

void MainWindowModel::setReplaceImageChecked(bool checked) { chkreplaceimage.checked = checked; }

void MainWindowModel::setRemoveImagesChecked(bool checked) {
    if (chkremoveimages.checked == checked)
        return;
    chkremoveimages.checked = checked;
    removeImagesClicked();
}

void MainWindowModel::setOverwriteHtmlChecked(bool checked) {
    if (window.chkoverwritehtml.checked == checked)
        return;
    window.chkoverwritehtml.checked = checked;
    overwriteHtmlClicked();
}

void MainWindowModel::lowSrcClicked() {
    if (chklowsrc.checked)
        setRemoveImagesChecked(false);
    site().replaceOption = "lowsrc";
}

void MainWindowModel::removeImagesClicked() {
    if (chkremoveimages.checked) {
        setLowSrcChecked(false);
        setReplaceImageChecked(false);
    }
    site().replaceOption = "remove";
}

void MainWindowModel::overwriteHtmlClicked() {
    TextBox& box = window.txtsavedir;
    if (window.chkoverwritehtml.checked) {
        box.enabled = false;
        lblsavedir.enabled = false;
        box.text.clear();
        return;
    }
    const std::string saveDir = readSetting("General", "SaveDir");
    box.text = saveDir.empty() ? defaultSaveDirName : saveDir;
    box.enabled = true;
    lblsavedir.enabled = true;
    setFocus("txtsavedir");
    box.selectAll();
}

void MainWindowModel::rbJpegClick(int option) {
    if (option < 0 || option > otherOption)
        return;
    rbJpeg.selected = option;
    site().compressionChosen = true;
    if (option == otherOption) {
        txtOther.visible = true;
        setFocus("txtOther");
    } else {
        txtOther.visible = false;
        txtOther.text.clear();
        rbJpeg.captions[otherOption] = "Other";
    }
    site().qualityText = rbJpeg.captions[static_cast<std::size_t>(option)];
    site().qualityIndex = option;
}

void MainWindowModel::txtOtherChange(const std::string& text) {
    txtOther.text = text.substr(0, otherBoxMaxLength);
    rbJpeg.captions[otherOption] = txtOther.text + "%";
    site().qualityText = rbJpeg.captions[otherOption];
}

void MainWindowModel::saveDirLostFocus() {
    const std::string htmlDir = readSetting("General", "HTMLDir");
    if (platform::pathsEqual(window.txtsavedir.text, htmlDir)) {
        desktop().messageBox("You cannot save to the same directory as you opened the\n"
                             "Index HTML file from. Please choose another directory",
                             "Choose Another Save Directory");
        picGetdirClick();
    } else {
        writeSetting("General", "SaveDir", window.txtsavedir.text);
    }
    SSTab1.select(tabAdvanced);
}

void MainWindowModel::picGetdirClick() {
    // The directory chooser ("main" mode) opens here once it exists.
}

} // namespace kestrim

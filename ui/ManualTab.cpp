// Handlers of the "Manual Processing" tab that the main window owns.
#include "ui/MainWindowModel.h"

namespace kestrim {

void MainWindowModel::rbcompressClick(int option) {
    if (option < 0 || option > otherOption)
        return;
    rbcompress.selected = option;
    if (rbcompress.captions[static_cast<std::size_t>(option)] == "Other") {
        txtother2.enabled = true;
        txtother2.text = txtOther.text;
        setFocus("txtother2");
        return;
    }
    txtother2.enabled = false;
    // The compressed preview is made here once manual processing exists.
}

void MainWindowModel::txtother2Change(const std::string& text) {
    txtother2.text = text.substr(0, otherBoxMaxLength);
    rbcompress.captions[otherOption] = txtother2.text + "%";
    site().qualityText = rbcompress.captions[otherOption];
}

} // namespace kestrim

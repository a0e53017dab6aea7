/*
 * Handles the manual tab's quality options and its box for a typed percentage, which feeds the
 * site's quality text.
 */
#include "ui/ManualTab.h"

#include "ui/MainWindowModel.h"

namespace kestrim {

void ManualTab::rbcompressClick(int option) {
    // The captions have five entries, so only 0 to 4 may index them.
    if (option < 0 || option > MainWindowModel::otherOption)
        return;
    rbcompress.selected = option;
    if (rbcompress.captions[static_cast<std::size_t>(option)] == "Other") {
        txtother2.enabled = true;
        txtother2.text = main_.advanced.txtOther.text;
        main_.setFocus("txtother2");
        return;
    }
    txtother2.enabled = false;
    // The compressed preview is made here once manual processing exists.
}

void ManualTab::txtother2Change(const std::string& text) {
    // The cut comes before the percent sign is added: "1234" becomes "123%".
    txtother2.text = text.substr(0, MainWindowModel::otherBoxMaxLength);
    rbcompress.captions[MainWindowModel::otherOption] = txtother2.text + "%";
    main_.site().qualityText = rbcompress.captions[MainWindowModel::otherOption];
}

} // namespace kestrim

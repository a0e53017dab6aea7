#pragma once
#include "core/Controls.h"

#include <string>

namespace kestrim {

class MainWindowModel;

// A compression factor typed into an "Other" box: a whole number from 1 to 100.
bool isWholeQuality(const std::string& text);
inline constexpr const char* wholeQualityText = "The compression factor must be a whole number from 1 to 100.";

// The "Advanced Processing" tab: the image replacement options, the compression factor and the
// save directory. The save-directory box and "Overwrite Original HTML" live in the SiteWindow
// because the output placement reads them.
class AdvancedTab {
public:
    explicit AdvancedTab(MainWindowModel& main) : main_(main) {}

    CheckBox chklowsrc{.caption = "Insert as LOW SRC", .checked = true};
    CheckBox chkreplaceimage{.caption = "Replace Image", .checked = true};
    CheckBox chkremoveimages{.caption = "Remove All Images"};
    OptionGroup rbJpeg{.captions = {"80%", "70%", "60%", "50%", "Other"}};
    TextBox txtOther{.visible = false};
    Label lblsavedir{.caption = "Save Directory"};

    void setLowSrcChecked(bool checked);
    void setReplaceImageChecked(bool checked);
    void setRemoveImagesChecked(bool checked);
    void setOverwriteHtmlChecked(bool checked);
    void rbJpegClick(int option);
    void txtOtherChange(const std::string& text);
    void saveDirChange(const std::string& text);
    void saveDirLostFocus();
    void picGetdirClick();

    // With "Other" chosen, its box must hold a whole number from 1 to 100; anything else is
    // answered with a message box. True when the chosen factor can be used.
    bool otherQualityAccepted();

private:
    void lowSrcClicked();
    void removeImagesClicked();
    void overwriteHtmlClicked();

    MainWindowModel& main_;
};

} // namespace kestrim

#pragma once
#include "core/SlimOptions.h"
#include "ui/common/Controls.h"
#include "ui/common/Desktop.h"
#include "ui/common/TabControl.h"
#include "ui/main/ProcessingState.h"

#include <functional>
#include <string>

namespace kestrim {

// The "Advanced Processing" tab: the image replacement options, the processing option, the
// compression factor and the save directory.
class AdvancedTab {
  public:
    struct Links {
        Desktop& desktop;
        ProcessingState& processing;
        TabControl& tabs;
        std::function<void(const std::string&)> setFocus; // the window's focus, by control name
        std::function<void()> openSaveDirChooser;
    };
    explicit AdvancedTab(Links links) : links_(std::move(links)) {}

    CheckBox chklowsrc{.caption = "Insert as LOW SRC", .checked = true};
    CheckBox chkreplaceimage{.caption = "Replace Image", .checked = true};
    CheckBox chkremoveimages{.caption = "Remove All Images"};
    CheckBox chkoverwritehtml{.caption = "Overwrite Original HTML"};
    OptionGroup rbJpeg{.captions = {"80%", "70%", "60%", "50%", "Other"}};
    TextBox txtOther{.visible = false};
    Label lblsavedir{.caption = "Save Directory"};
    TextBox txtsavedir{.text = defaultSaveDirName};
    Label lblsavename{.visible = false}; // tag: the name of the converted file last saved

    void setLowSrcChecked(bool checked);
    void setReplaceImageChecked(bool checked);
    void setRemoveImagesChecked(bool checked);
    void setOverwriteHtmlChecked(bool checked);
    void rbJpegClick(int option);
    void txtOtherChange(const std::string& text);
    void saveDirChange(const std::string& text) { txtsavedir.text = text; }
    void saveDirLostFocus();
    void picGetdirClick() { links_.openSaveDirChooser(); }

    // With "Other" chosen, its box must hold a whole number from 1 to 100; anything else is
    // answered with a message box. True when the chosen factor can be used.
    bool otherQualityAccepted();

    // Where the output goes, as the tab says now.
    OutputChoice outputChoice() const { return {txtsavedir.text, chkoverwritehtml.checked}; }

  private:
    void lowSrcClicked();
    void removeImagesClicked();
    void overwriteHtmlClicked();

    Links links_;
};

} // namespace kestrim

#pragma once
#include "core/Controls.h"
#include "core/SiteWindow.h"
#include "imaging/ImagingEngine.h"
#include "ui/TabControl.h"

#include <array>
#include <string>

namespace kestrim {

struct ToolButton {
    std::string caption;
    std::string tooltip;
};

enum class MouseButton { Left, Right, Middle };
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The main window without a toolkit: the state of every control and the handlers of the user's
// actions. A view shows the state and calls the handlers; the handlers talk to the outside only
// through the Desktop. Setting a control's value from code runs the same handler as the user's
// action, as the setters here do.
class MainWindowModel {
public:
    static constexpr int tabStandard = 0;
    static constexpr int tabAdvanced = 1;
    static constexpr int tabManual = 2;
    static constexpr int otherOption = 4;
    static constexpr int enterKey = 13;

    explicit MainWindowModel(Desktop& desktop);

    SiteWindow window; // site state, shared controls and carriers
    SiteState& site() { return window.site; }
    Desktop& desktop() { return window.desktop; }

    imaging::ImagingEngine Lead1; // original image of the manual preview
    imaging::ImagingEngine Lead2; // compressed image of the manual preview

    std::string caption = "Kestrim";
    std::array<ToolButton, 4> Toolbar1{{{"Open", "Open a HTML to Bust"},
                                        {"Options", "Set Program Options"},
                                        {"Help", "Open Help"},
                                        {"Exit", "Exit the program"}}};
    TabControl SSTab1;

    // Standard Processing
    Button btnClear{.caption = "&Clear"};

    // Advanced Processing
    CheckBox chklowsrc{.caption = "Insert as LOW SRC", .checked = true};
    CheckBox chkreplaceimage{.caption = "Replace Image", .checked = true};
    CheckBox chkremoveimages{.caption = "Remove All Images"};
    OptionGroup rbJpeg{.captions = {"80%", "70%", "60%", "50%", "Other"}};
    TextBox txtOther{.visible = false};
    Label lblsavedir{.caption = "Save Directory"};

    // Manual Processing
    OptionGroup rbcompress{.captions = {"80%", "70%", "60%", "50%", "Other"}};
    TextBox txtother2;
    Button btnnext{.caption = "Next Image >"};
    Button btnSaveImage{.caption = "Save Image"};
    Label lbloriginal{.caption = "Original Image"};
    Label lblcompressed{.caption = "Compressed Image"};
    Label lblorigwidth{.caption = "Width :"}, lblorigheight{.caption = "Height :"}, lblorigsize{.caption = "Bytes :"};
    Label lblnewwidth{.caption = "Width :"}, lblnewheight{.caption = "Height :"}, lblnewsize{.caption = "Disk Size :"};

    static constexpr std::size_t otherBoxMaxLength = 3;

    // The control that has the keyboard focus, by name ("txtsavedir", "txtOther", ...); empty for none.
    const std::string& focus() const { return focus_; }
    // Moves the focus; leaving a box runs its lost-focus handler.
    void setFocus(const std::string& control);

    bool closed() const { return closed_; }

    // Window events
    void load();
    void toolbarClick(int position);
    void saveAndExit();
    void tabClick();
    void clearClick();
    void openIndexFileClick();

    // Advanced Processing
    void setLowSrcChecked(bool checked);
    void setReplaceImageChecked(bool checked);
    void setRemoveImagesChecked(bool checked);
    void setOverwriteHtmlChecked(bool checked);
    void rbJpegClick(int option);
    void txtOtherChange(const std::string& text);
    void saveDirChange(const std::string& text) { window.txtsavedir.text = text; }
    void saveDirLostFocus();
    void picGetdirClick();

    // Standard Processing: the mark size box and the speed list
    void markSizeChange(const std::string& text) { window.txtmarksize.text = text; }
    void markSizeKeyPress(int keyCode);
    void markSizeLostFocus();
    void speedClick(const std::string& item);
    void speedKeyPress(int keyCode);

    // Manual Processing
    void rbcompressClick(int option);
    void txtother2Change(const std::string& text);

    // Start Auto Processing; true when the start checks passed and the run went to its end.
    bool btnKestrimClick();
    // A run is going on: handlers that would start another or change the site do nothing.
    bool busy() const { return busy_; }

    void logoMouseUp(MouseButton button, KeyModifiers modifiers);
    bool creditsRequested() const { return creditsRequested_; }

private:
    void lowSrcClicked();
    void removeImagesClicked();
    void overwriteHtmlClicked();
    void fillEmptySaveDir();
    void exitProgram();
    bool startChecksPass();
    // Takes away what a killed run left, makes the backups, then runs the start checks.
    bool startRun();
    void runAutoProcessing();
    void runAutoPass(const std::string& stage);

    std::string focus_;
    bool closed_ = false;
    bool busy_ = false;
    bool creditsRequested_ = false;
};

// Half of a quality text's leading number, as decimal text without trailing zeros ("45%" gives
// "22.5").
std::string halfQualityText(const std::string& qualityText);

} // namespace kestrim

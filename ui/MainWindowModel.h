#pragma once
#include "core/Controls.h"
#include "core/MessageGroups.h"
#include "core/SiteWindow.h"
#include "ui/AdvancedTab.h"
#include "ui/CreditsWindowModel.h"
#include "ui/DirectoryChooserModel.h"
#include "ui/ManualTab.h"
#include "ui/ModernChoicesWindowModel.h"
#include "ui/OptionsWindowModel.h"
#include "ui/PipeAnimation.h"
#include "ui/StandardTab.h"
#include "ui/TabControl.h"

#include <array>
#include <string>

namespace kestrim {

class PassOverChecks;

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

// The main window without a toolkit: the state of its controls and the handlers of the user's
// actions, each tab's in a class of its own. A view shows the state and calls the handlers; the handlers talk to the outside only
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

    // The window's boxes pass through here: a run shows its boxes of one caption in a row as one.
    MessageGroups messageGroups;
    SiteWindow window; // site state, shared controls and carriers
    SiteState& site() { return window.site; }
    Desktop& desktop() { return window.desktop; }

    std::string caption = "Kestrim";
    std::array<ToolButton, 4> Toolbar1{{{"Open", "Open a HTML to Bust"},
                                        {"Options", "Set Program Options"},
                                        {"Help", "Open Help"},
                                        {"Exit", "Exit the program"}}};
    TabControl SSTab1;
    StandardTab standard;
    AdvancedTab advanced;
    ManualTab manual;

    // The secondary windows that this window opens.
    OptionsWindowModel options{*this};
    DirectoryChooserModel chooser{*this};
    CreditsWindowModel credits;

    PipeAnimation animation; // the strip picPipemain and its timer Timer1
    // The choices for today's browsers that the next run takes: from the settings at load, then
    // as their window's OK leaves them.
    ModernChoices modernChoices;
    ModernChoicesWindowModel modern{window.desktop, modernChoices};

    static constexpr std::size_t otherBoxMaxLength = 3;

    // Opens the latest run's savings report in the browser; enabled while there is one.
    Button btnReport{.caption = "Open Savings Report", .enabled = false};
    void btnReportClick();

    // Threads that decode and encode a run's images ahead of it; 0 does every image in turn.
    // The program's main() decides.
    unsigned conversionWorkers = 0;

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
    // Opens the index page at `hostPath` as Open does with a file chosen in its dialog.
    void openPathClick(const std::string& hostPath);

    // Start Auto Processing; true when the start checks passed and the run went to its end.
    bool btnKestrimClick();
    // A run is going on: handlers that would start another or change the site do nothing.
    bool busy() const { return busy_; }

    void logoMouseUp(MouseButton button, KeyModifiers modifiers);

private:
    void fillEmptySaveDir();
    void afterOpening();
    void exitProgram();
    bool startChecksPass();
    // Takes away what a killed run left, makes the backups, then runs the start checks.
    bool startRun();
    void runAutoProcessing();
    void runAutoPass(const std::string& stage, PassOverChecks& passOver);

    std::string savingsReportFile_; // system form; "" when the latest run wrote none
    std::string focus_;
    bool closed_ = false;
    bool busy_ = false;
};

// Half of a quality text's leading number, as decimal text without trailing zeros ("45%" gives
// "22.5").
std::string halfQualityText(const std::string& qualityText);

} // namespace kestrim

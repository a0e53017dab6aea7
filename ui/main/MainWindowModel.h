#pragma once
#include "core/SiteState.h"
#include "platform/Files.h"
#include "rewrite/RunContext.h"
#include "run/RunCaller.h"
#include "ui/chooser/DirectoryChooserModel.h"
#include "ui/common/Controls.h"
#include "ui/common/MessageGroups.h"
#include "ui/common/TabControl.h"
#include "ui/credits/CreditsWindowModel.h"
#include "ui/main/AdvancedTab.h"
#include "ui/main/ManualTab.h"
#include "ui/main/PipeAnimation.h"
#include "ui/main/ProcessingState.h"
#include "ui/main/StandardTab.h"
#include "ui/modern/ModernChoicesWindowModel.h"
#include "ui/options/OptionsWindowModel.h"
#include "ui/restore/RestoreWindowModel.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace kestrim {

struct ToolButton {
    std::string caption;
    std::string tooltip;
    // The accessible name; the caption when empty.
    std::string spokenName;
};

enum class MouseButton { Left, Right, Middle };
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The main window without a toolkit: the state of its controls and the handlers of the user's
// actions, each tab's in a class of its own. A view shows the state and calls the handlers; the
// handlers talk to the outside only through the Desktop and the files they are given. Setting a
// control's value from code runs the same handler as the user's action, as the setters here do.
// The window is the caller of the runs it starts: it words what they tell and answers what they
// ask.
class MainWindowModel : private RunCaller {
  public:
    MainWindowModel(Desktop& desktop, platform::Files& files);

    // The window's boxes pass through here: a run shows its boxes of one caption in a row as one.
    MessageGroups messageGroups;
    Desktop& desktop() { return messageGroups; }
    // The opened site.
    SiteState site;
    // What the option controls leave for processing.
    ProcessingState processing;
    // What failed in the latest run and what it did with each picture.
    RunRecord lastRun;

    std::string caption = "Kestrim";
    std::array<ToolButton, 5> Toolbar1{{{"Open", "Open a HTML to Bust", ""},
                                        {"Options", "Set Program Options", ""},
                                        {"Help", "Open Help", ""},
                                        {"Exit", "Exit the program", ""},
                                        {"Restore", "Restore Originals...", "Restore Originals..."}}};
    // Whether the toolbar button at the position (1 to 5) can be clicked: Restore only while a
    // site is open, as it works on the open site.
    bool toolbarEnabled(int position) const;
    TabControl SSTab1;
    Label lbliIndex{.visible = false}; // tag: slot number of the resource in hand
    StandardTab standard;
    AdvancedTab advanced;
    ManualTab manual;

    // The secondary windows that this window opens.
    OptionsWindowModel options;
    DirectoryChooserModel chooser;
    CreditsWindowModel credits;

    PipeAnimation animation; // the strip picPipemain and its timer Timer1
    // The choices for today's browsers that the next run takes: from the settings at load, then
    // as their window's OK leaves them.
    ModernChoices modernChoices;
    ModernChoicesWindowModel modern;
    // Restore Originals, opened from the toolbar.
    RestoreWindowModel restore;

    // Opens the latest run's savings report in the browser; enabled while there is one.
    Button btnReport{.caption = "Open Savings Report", .enabled = false};
    void btnReportClick();
    // Opens the index page that the latest run left slimmed in the browser: the save directory's
    // copy, or the page itself when it was overwritten; enabled while that run's page is there.
    Button btnViewSite{.caption = "View Slimmed Site", .enabled = false};
    void btnViewSiteClick();

    // The index pages opened last (host form), newest first, at most five, each still a file:
    // Open offers them beside its dialog, and the dialog starts in the newest one's folder unless
    // the Options name a default directory.
    std::vector<std::string> recentSites;
    // Reads the list again, as the view does before it shows it: a page gone meanwhile is left out.
    void refreshRecentSites();
    // Opens the site at that place of recentSites as Open does with a file chosen in its dialog.
    void openRecentClick(std::size_t index);
    // A file dragged over the window (host form): dropping it would open it as Open does, as an
    // .htm or .html file while no run goes on.
    bool acceptsDroppedFile(const std::string& hostPath) const;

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

    // Start Auto Processing; true when the start checks passed and the run did its work.
    bool btnKestrimClick();
    // Start Manual Processing.
    void btnManualClick();
    // A run is going on: handlers that would start another or change the site do nothing.
    bool busy() const { return busy_; }
    // Cancel during long work, or Escape: the work stops at its next step that leaves the site whole.
    void btnCancelClick();

    void logoMouseUp(MouseButton button, KeyModifiers modifiers);

  private:
    // What the runs tell and ask.
    void tell(const RunEvent& event) override;
    void progress(const RunProgress& progress) override;
    bool startChecksPass() override;

    // Runs the work off the windows' thread with a caller that hands this window what it tells and
    // asks; the Standard tab shows its progress and Cancel meanwhile.
    void runOffThread(const std::function<void(RunCaller&)>& work);
    void fillEmptySaveDir();
    void openChosenIndex(const std::string& hostPath);
    void showListing();
    void afterOpening();
    void exitProgram();
    void showSlot(std::size_t slot);
    void showStandardTabKeepingSaveBox();
    void showRunFailures();
    SlimOptions slimOptions() const;
    // Before a run: the index page it is to leave slimmed, whose button waits for the run's end.
    void expectSlimmedSite();
    // After it: the button is offered while the run wrote its output and the page is there.
    void offerSlimmedSite(bool wroteOutput);

    platform::Files& files_;
    std::string savingsReportFile_; // system form; "" when the latest run wrote none
    std::string slimmedIndexPage_;  // system form
    std::string focus_;
    bool closed_ = false;
    bool busy_ = false;
    std::atomic<bool> stop_{false}; // Cancel was clicked during the long work going on
};

} // namespace kestrim

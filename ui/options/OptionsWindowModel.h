#pragma once
#include "core/SlimOptions.h"
#include "ui/common/Controls.h"
#include "ui/common/Desktop.h"

#include <functional>
#include <string>

namespace kestrim {

// The Options window, opened from the main window's toolbar without blocking it: the two
// animation switches, the crawl scope and where the open-file dialog starts. It reads the settings
// when it opens and writes them only on OK.
class OptionsWindowModel : public WindowModel {
  public:
    struct Links {
        Desktop& desktop;
        std::function<void()> openModernChoices;
        std::function<void()> chooseOpenDirectory; // the directory chooser, for the default directory
        std::function<void(CrawlScope)> scopeChosen;  // OK stored a crawl scope: the next opening takes it
    };
    explicit OptionsWindowModel(Links links) : links_(std::move(links)) {}

    std::string_view formName() const override { return "frmOption"; }
    std::string caption = "Options";

    CheckBox chkSplash{.caption = "Show Startup Animation"};
    CheckBox chkMain{.caption = "Show Main Animation"};
    OptionButton optAll{.caption = "Process Entire Site"};
    OptionButton optSelectedOnly{.caption = "Process Selected Page Only", .selected = true};
    OptionButton optUseLastDir{.caption = "Open in last used Directory"};
    OptionButton optUseDefault{.caption = "Always Open in Default Directory", .selected = true};
    Label lblDefaultdir{.caption = "Default HTML Directory"};
    TextBox txtDefaultdir;
    Button picGetdir{.caption = "Choose default HTML directory"}; // a picture: what it does
    Button btnCancel{.caption = "&Cancel"};
    Button btnOkay{.caption = "OK"};
    Button btnModern{.caption = "&Modern Choices..."}; // opens the window of the choices for today's browsers

    bool isOpen() const { return open_; }
    // The toolbar's Options: a closed window opens with the settings' values; an open one comes to
    // the front as it is.
    void show();
    // Closes the window without storing anything (also the program's exit).
    void close();

    // The control that has the keyboard focus, by name; leaving "txtDefaultdir" runs its check.
    const std::string& focus() const { return focus_; }
    void setFocus(const std::string& control);

    void setSplashChecked(bool checked) { chkSplash.checked = checked; }
    void setMainChecked(bool checked) { chkMain.checked = checked; }
    void optAllClick();
    void optSelectedOnlyClick();
    void optUseLastDirClick();
    void optUseDefaultClick();
    void defaultDirChange(const std::string& text) { txtDefaultdir.text = text; }
    void defaultDirLostFocus();
    void picGetdirClick();
    void okClick();
    void cancelClick() { close(); }
    void btnModernClick();

    // The directory this window offers as the one index files are opened from: the box's text
    // while the window is open, else what the box would receive on opening.
    std::string defaultDirectory() const;

  private:
    void load();
    void enableDefaultDir(bool enabled);
    void storeOpenDirectory();

    Links links_;
    bool open_ = false;
    // The window opened offering the default directory with none stored: an empty box on OK then
    // changes nothing and is no reason to stop.
    bool openedWithoutDefaultDir_ = false;
    std::string focus_;
};

} // namespace kestrim

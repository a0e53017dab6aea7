#pragma once
#include "platform/Files.h"
#include "rewrite/Restore.h"
#include "ui/common/Controls.h"
#include "ui/common/Desktop.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kestrim {

// The window "Restore Originals": the pages of the open site that have backups, each with its
// copies (the oldest marked, and chosen until the user chooses another) and whether it was changed
// after the last run; Restore puts the chosen copies of the selected pages back, after asking
// about the changed ones, and says what it did. It looks at the whole site (findBackups), whatever
// the scope of the opening.
class RestoreWindowModel : public WindowModel {
  public:
    struct Links {
        Desktop& desktop;
        platform::Files& files;
        // The open site's index page, system form; "" when no site is open.
        std::function<std::string()> indexFile;
        // Ends what would work on the site meanwhile (a manual walk); false when a run is going on.
        std::function<bool()> mayRestore;
        // Pages were restored: the site is to be shown as it is now.
        std::function<void()> restored;
    };

    explicit RestoreWindowModel(Links links) : links_(std::move(links)) {}
    std::string_view formName() const override { return "frmRestore"; }

    std::string caption = "Restore Originals";
    Label lblPages{.caption = "Pages with backups (the ticked pages are restored):"};
    ListBox lstPages; // a line per page, selected (ticked) while it is to be restored
    Label lblCopy{.caption = "Copy to put back:"};
    ComboBox cmbCopy; // the copies of the current page, oldest first
    Label lblPageState;
    Button btnRestore{.caption = "&Restore"};
    Button btnCancel{.caption = "&Cancel"};

    bool isOpen() const { return open_; }
    const std::vector<PageBackups>& pages() const { return pages_; }
    // The row whose copies cmbCopy shows.
    std::size_t currentPage() const { return current_; }
    // The copy of the row that Restore puts back.
    std::size_t chosenCopy(std::size_t row) const { return chosen_.at(row); }

    // Looks for the backups of the site's pages and shows the window, modal; with none, says so.
    void open();
    // The row the user clicked: its copies are shown.
    void pageClick(std::size_t row);
    void pagesSelectionChange(const std::vector<bool>& selected);
    void copyClick(std::size_t index);
    void restoreClick();
    void cancelClick();

  private:
    std::string lineOf(std::size_t row) const;
    void showRows();
    void showCurrent();
    void restore(const std::vector<RestoreChoice>& choices);

    Links links_;
    std::string indexFile_; // system form: the site the window shows
    std::string indexDir_;
    std::vector<PageBackups> pages_;
    std::vector<std::size_t> chosen_;
    std::size_t current_ = 0;
    bool open_ = false;
};

} // namespace kestrim

#pragma once
#include "core/RunEvents.h"
#include "core/SiteState.h"
#include "platform/Files.h"
#include "ui/common/Controls.h"
#include "ui/common/Desktop.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrim {

// The "Standard Processing" tab: the resource list with the user's marks, the mark size box, the
// speed list, the download estimate and the start buttons.
class StandardTab {
  public:
    static constexpr int enterKey = 13;

    struct Links {
        Desktop& desktop;
        const platform::Files& files;
        SiteState& site;
        EventSink& events; // what a listing meets
    };
    explicit StandardTab(Links links) : links_(links) {}

    ListBox lstImages;
    // The list's columns: each line's path, and beside it the size of its file, by which the view
    // may sort its rows. The lines themselves stay in the listing's order whatever the view shows.
    std::array<std::string, 2> lstImagesColumns{"Resource", "Size"};
    std::vector<std::uint64_t> lineBytes; // of each line of lstImages
    // A file's size as the column shows it: whole kilobytes rounded as the mark compares them
    // ("31 Kb"), or the bytes of a file under one kilobyte ("512 bytes").
    static std::string sizeText(std::uint64_t bytes);
    TextBox txtmarksize{.text = "30"};
    ComboBox cmbSpeed;
    Label lbldowntime;
    Label lblSize;
    Button btnClear{.caption = "&Clear"};
    Button btnKestrim{.caption = "Start Auto Processing", .enabled = false};
    Button btnManual{.caption = "Start Manual Processing", .enabled = false};
    // While long work goes on (a run, an opening), in the place of the start buttons: how far it
    // has come, and the button that stops it.
    ProgressBar prgWork;
    Button btnCancel{.caption = "Cancel", .enabled = false};

    // Long work starts: the progress and Cancel show; the other controls wait for its end.
    void beginWork();
    void showProgress(const RunProgress& progress);
    // Cancel was clicked (or Escape pressed): the button shows that the work is stopping.
    void cancelClick();
    void endWork();
    bool working() const { return prgWork.visible; }

    void markSizeChange(const std::string& text) { txtmarksize.text = text; }
    void markSizeKeyPress(int keyCode);
    // Leaving the box relists with the new mark when it is accepted.
    void markSizeLostFocus();
    // The mark size box holds a usable mark; otherwise its message box is shown.
    bool markSizeAccepted();
    // The speed list: choosing an item, or Enter after typing one, refreshes the estimate of a
    // loaded site; a speed that is no number over 0 is refused with a message.
    void speedClick(const std::string& item);
    // The user types in the speed box: the estimate follows the text while it is a usable speed,
    // and the time is left empty while it is not (the message waits for Enter).
    void speedChange(const std::string& text);
    void speedKeyPress(int keyCode);
    // The user marked or unmarked lines of lstImages (`selected` holds every line's mark): the
    // rows of the changed lines follow, so that processing converts what the list shows marked,
    // and a marked line enables the start buttons.
    void lstImagesSelectionChange(const std::vector<bool>& selected);

    // Refills the list from the site, one line per existing row marked when it is over the mark; a
    // listing with a line over the mark enables the start buttons, also after an opening found none.
    // Nothing before a site is loaded. Returns the lines over the mark.
    int listResources();
    // Shows the site's size and its download time at the speed in cmbSpeed.
    void showDownloadEstimate();
    // A run handled the row, or left it as it is: its own line is marked no more.
    void rowDropped(std::size_t slot, const std::string& path);
    // Empties the list and the estimate.
    void clearListing();

  private:
    void speedChosen();

    Links links_;
};

} // namespace kestrim

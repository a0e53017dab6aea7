#pragma once
#include "core/Controls.h"

#include <string>
#include <vector>

namespace kestrim {

struct SiteWindow;

// The "Standard Processing" tab: the mark size box, the speed list and the user's marks in the
// list. The list, the start buttons and the estimate labels live in the SiteWindow because the
// site operations write them.
class StandardTab {
public:
    explicit StandardTab(SiteWindow& window) : window_(window) {}

    Button btnClear{.caption = "&Clear"};

    void markSizeChange(const std::string& text);
    void markSizeKeyPress(int keyCode);
    void markSizeLostFocus();
    void speedClick(const std::string& item);
    // The user types in the speed box: the estimate follows the text on show.
    void speedChange(const std::string& text);
    void speedKeyPress(int keyCode);
    // The user marked or unmarked lines of lstImages (`selected` holds every line's mark): the
    // rows of the changed lines follow, so that processing converts what the list shows marked,
    // and a marked line enables the start buttons.
    void lstImagesSelectionChange(const std::vector<bool>& selected);

private:
    SiteWindow& window_;
};

} // namespace kestrim

#pragma once
#include "core/Controls.h"

#include <string>

namespace kestrim {

struct SiteWindow;

// The "Standard Processing" tab: the mark size box and the speed list. The list, the start buttons
// and the estimate labels live in the SiteWindow because the site operations write them.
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

private:
    SiteWindow& window_;
};

} // namespace kestrim

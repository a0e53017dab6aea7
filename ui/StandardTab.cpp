#include "ui/StandardTab.h"

#include "core/SiteWindow.h"
#include "scan/ListingEvents.h"

namespace kestrim {

void StandardTab::markSizeChange(const std::string& text) { window_.txtmarksize.text = text; }
void StandardTab::markSizeKeyPress(int keyCode) { scan::markSizeKeyPress(window_, keyCode); }
void StandardTab::markSizeLostFocus() { scan::markSizeLostFocus(window_); }

void StandardTab::speedClick(const std::string& item) {
    window_.cmbSpeed.text = item;
    scan::speedClick(window_);
}

void StandardTab::speedChange(const std::string& text) {
    window_.cmbSpeed.text = text;
    scan::speedEdited(window_);
}

void StandardTab::speedKeyPress(int keyCode) { scan::speedKeyPress(window_, keyCode); }

} // namespace kestrim

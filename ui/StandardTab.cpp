/*
 * Carries the user's input on the tab into the shared SiteWindow, where the scan functions pick it
 * up. A mark in the list lives in two places, the list box and the resource row behind the line,
 * and both are changed together.
 */
#include "ui/StandardTab.h"

#include "core/SiteWindow.h"
#include "scan/ListingEvents.h"

#include <algorithm>

namespace kestrim {

void StandardTab::markSizeChange(const std::string& text) { window_.txtmarksize.text = text; }
void StandardTab::markSizeKeyPress(int keyCode) { scan::markSizeKeyPress(window_, keyCode); }
void StandardTab::markSizeLostFocus() { scan::markSizeLostFocus(window_); }

void StandardTab::speedClick(const std::string& item) {
    // Stored first, because speedClick() is given just the window and not the item.
    window_.cmbSpeed.text = item;
    scan::speedClick(window_);
}

void StandardTab::speedChange(const std::string& text) {
    window_.cmbSpeed.text = text;
    scan::speedEdited(window_);
}

void StandardTab::speedKeyPress(int keyCode) { scan::speedKeyPress(window_, keyCode); }

void StandardTab::lstImagesSelectionChange(const std::vector<bool>& selected) {
    ListBox& list = window_.lstImages;
    auto& table = window_.site.resourceTable;
    // The shorter length bounds the loop, so a selection of another length cannot index past
    // either vector.
    const std::size_t count = std::min(selected.size(), list.selected.size());
    for (std::size_t line = 0; line < count; ++line) {
        if (list.selected[line] == selected[line])
            continue;
        list.selected[line] = selected[line];
        // itemData holds the line's slot in the resource table; a line without a valid slot
        // changes in the list alone.
        if (line < list.itemData.size() && table.validSlot(list.itemData[line]))
            table[list.itemData[line]].selected = selected[line];
    }
    // A line marked by hand can be processed, also when the listing found nothing over the mark.
    if (std::find(list.selected.begin(), list.selected.end(), true) != list.selected.end()) {
        window_.btnKestrim.enabled = true;
        window_.btnManual.enabled = true;
    }
}

} // namespace kestrim

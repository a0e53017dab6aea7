#include "scan/ListingEvents.h"

#include "core/Text.h"
#include "scan/Listing.h"

namespace kestrim::scan {

void markSizeLostFocus(SiteWindow& window) {
    if (leadingNumber(window.txtmarksize.text) > 0) {
        listResources(window);
        showDownloadEstimate(window);
        return;
    }
    window.desktop.messageBox("The filter size must be greater than zero.", "Kestrim",
                              MessageIcon::Information);
}

void markSizeKeyPress(SiteWindow& window, int keyCode) {
    if (keyCode == enterKeyCode)
        markSizeLostFocus(window);
}

void speedClick(SiteWindow& window) {
    if (window.site.siteLoaded)
        showDownloadEstimate(window);
}

void speedKeyPress(SiteWindow& window, int keyCode) {
    if (keyCode == enterKeyCode)
        speedClick(window);
}

} // namespace kestrim::scan

/*
 * Handles the mark size box and the speed list: each handler checks the typed text first, then
 * refreshes the listing or only the estimate. A refusal is passed as message text, with the empty
 * string meaning accepted. A new mark needs the files listed again, while a new speed only reworks
 * the time from the total already added up.
 */
#include "scan/ListingEvents.h"

#include "scan/Figures.h"
#include "scan/Listing.h"

namespace kestrim::scan {

std::string markSizeRefusal(std::string_view text) {
    const std::optional<double> number = readDecimal(text);
    if (!number)
        return "The filter size must be a number of Kb, such as 30 or 62.5.";
    if (*number <= 0)
        return "The filter size must be greater than zero.";
    if (!toInteger16(*number))
        return "The filter size must be no more than 32767 Kb.";
    return {};
}

bool markSizeAccepted(SiteWindow& window) {
    const std::string refusal = markSizeRefusal(window.txtmarksize.text);
    if (refusal.empty())
        return true;
    window.desktop.messageBox(refusal, "Kestrim", MessageIcon::Information);
    return false;
}

void markSizeLostFocus(SiteWindow& window) {
    if (!markSizeAccepted(window))
        return;
    // The listing comes first because it works out the totalBytes that the estimate shows.
    listResources(window);
    showDownloadEstimate(window);
}

void markSizeKeyPress(SiteWindow& window, int keyCode) {
    if (keyCode == enterKeyCode)
        markSizeLostFocus(window);
}

std::string speedRefusal(std::string_view text) {
    const std::optional<double> speed = readDecimal(text);
    if (speed && *speed > 0)
        return {};
    return "The speed must be a number of kilobits per second greater than zero, such as 28.8.";
}

void speedClick(SiteWindow& window) {
    const std::string refusal = speedRefusal(window.cmbSpeed.text);
    if (!refusal.empty()) {
        window.desktop.messageBox(refusal, "Kestrim", MessageIcon::Information);
        // The time of an earlier speed would otherwise stand beside the refused one; the size does
        // not depend on speed and stays.
        window.lbldowntime.caption.clear();
        return;
    }
    if (window.site.siteLoaded)
        showDownloadEstimate(window);
}

void speedKeyPress(SiteWindow& window, int keyCode) {
    if (keyCode == enterKeyCode)
        speedClick(window);
}

void speedEdited(SiteWindow& window) {
    if (window.site.siteLoaded)
        showDownloadEstimate(window);
}

} // namespace kestrim::scan

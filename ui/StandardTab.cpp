// Handlers of the "Standard Processing" tab; the site operations do the work.
#include "ui/MainWindowModel.h"

#include "scan/ListingEvents.h"
#include "scan/OpenIndex.h"

namespace kestrim {

void MainWindowModel::openIndexFileClick() {
    if (busy_)
        return;
    if (!scan::openIndexFile(window))
        return;
    rbJpegClick(0);
    rbcompressClick(0);
    site().replaceOption = "replace";
    site().qualityText = "80";
    site().qualityIndex = 0;
    site().compressionChosen = true;
}

void MainWindowModel::markSizeKeyPress(int keyCode) { scan::markSizeKeyPress(window, keyCode); }
void MainWindowModel::markSizeLostFocus() { scan::markSizeLostFocus(window); }

void MainWindowModel::speedClick(const std::string& item) {
    window.cmbSpeed.text = item;
    scan::speedClick(window);
}

void MainWindowModel::speedKeyPress(int keyCode) { scan::speedKeyPress(window, keyCode); }

} // namespace kestrim

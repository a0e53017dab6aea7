/*
 * Links the tab's list, mark size, speed box and progress bar with the site. An accepted mark size
 * refills the list from the site's table; a selection changed by the user is written back to the
 * rows through each line's slot, and a row that a run has dealt with loses its mark in the list.
 * The bar's visibility tells whether long work goes on, so progress and Cancel have an effect only
 * between beginWork and endWork.
 */
#include "ui/main/StandardTab.h"

#include "platform/HostPath.h"
#include "platform/PathCompare.h"
#include "scan/Figures.h"
#include "scan/Listing.h"
#include "ui/messages/RunMessages.h"

#include <algorithm>
#include <cmath>

namespace kestrim {

void StandardTab::markSizeKeyPress(int keyCode) {
    if (keyCode == enterKey)
        markSizeLostFocus();
}

bool StandardTab::markSizeAccepted() {
    const std::string refusal = markSizeRefusal(txtmarksize.text);
    if (refusal.empty())
        return true;
    links_.desktop.showMessage(figureRefusalMessage(refusal));
    return false;
}

void StandardTab::markSizeLostFocus() {
    // A refused mark size leaves the list and the estimate as they were.
    if (!markSizeAccepted())
        return;
    listResources();
    showDownloadEstimate();
}

void StandardTab::speedClick(const std::string& item) {
    cmbSpeed.text = item;
    speedChosen();
}

void StandardTab::speedChosen() {
    // The check comes before the question of a loaded site, so a bad speed is refused even with
    // none open.
    const std::string refusal = speedRefusal(cmbSpeed.text);
    if (!refusal.empty()) {
        links_.desktop.showMessage(figureRefusalMessage(refusal));
        lbldowntime.caption.clear();
        return;
    }
    if (links_.site.siteLoaded)
        showDownloadEstimate();
}

void StandardTab::speedChange(const std::string& text) {
    cmbSpeed.text = text;
    if (links_.site.siteLoaded)
        showDownloadEstimate();
}

void StandardTab::speedKeyPress(int keyCode) {
    if (keyCode == enterKey)
        speedChosen();
}

void StandardTab::lstImagesSelectionChange(const std::vector<bool>& selected) {
    auto& table = links_.site.resourceTable;
    // A selection of another length than the list is applied only to the lines both have.
    const std::size_t count = std::min(selected.size(), lstImages.selected.size());
    for (std::size_t line = 0; line < count; ++line) {
        if (lstImages.selected[line] == selected[line])
            continue;
        lstImages.selected[line] = selected[line];
        if (line < lstImages.itemData.size() && table.validSlot(lstImages.itemData[line]))
            table[lstImages.itemData[line]].selected = selected[line];
    }
    // A line marked by hand can be processed, also when the listing found nothing over the mark.
    if (std::find(lstImages.selected.begin(), lstImages.selected.end(), true) != lstImages.selected.end()) {
        // Unmarking the last line leaves the buttons as they are.
        btnKestrim.enabled = true;
        btnManual.enabled = true;
    }
}

int StandardTab::listResources() {
    auto listing =
        scan::listResources(links_.site, links_.files, links_.events, scan::markKilobytes(txtmarksize.text));
    // Without a listing the old lines and the buttons stay unchanged.
    if (!listing)
        return 0;
    // Lines, marks, slots and sizes share one index per line, so all four are replaced together.
    lstImages.lines = std::move(listing->lines);
    lstImages.selected = std::move(listing->selected);
    lstImages.itemData = std::move(listing->slots);
    lineBytes = std::move(listing->bytes);
    if (listing->overCount > 0) {
        btnKestrim.enabled = true;
        btnManual.enabled = true;
    }
    return listing->overCount;
}

void StandardTab::showDownloadEstimate() {
    lbldowntime.caption = scan::downloadTimeText(links_.site.totalBytes, cmbSpeed.text);
    lblSize.caption = scan::formatSiteSize(links_.site.totalBytes);
}

void StandardTab::rowDropped(std::size_t slot, const std::string& path) {
    // The lines are in table order: the row's own line, not another page's line of the same file.
    const auto line = std::lower_bound(lstImages.itemData.begin(), lstImages.itemData.end(), slot);
    // The search needs the slots in ascending order. When every slot is smaller, the index is past
    // the end, so the tests before lines[at] must come first.
    const auto at = static_cast<std::size_t>(line - lstImages.itemData.begin());
    if (line != lstImages.itemData.end() && *line == slot && at < lstImages.selected.size() &&
        (platform::pathsEqual(lstImages.lines[at], path) ||
         platform::pathsEqual(lstImages.lines[at], platform::toHostPath(path))))
        lstImages.selected[at] = false;
}

std::string StandardTab::sizeText(std::uint64_t bytes) {
    // 1023 stays in bytes; with the default rounding mode 31232 (30.5) gives "30 Kb" and 32256
    // (31.5) gives "32 Kb".
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    // Halves to the even neighbour, as the mark's comparison rounds: a line shown at the mark is not over it.
    const auto kilobytes = static_cast<std::uint64_t>(std::nearbyint(static_cast<double>(bytes) / 1024.0));
    return scan::groupedDigits(std::to_string(kilobytes)) + " Kb";
}

void StandardTab::clearListing() {
    lstImages.clear();
    lineBytes.clear();
    lbldowntime.caption.clear();
    lblSize.caption.clear();
}

void StandardTab::beginWork() {
    prgWork = {.value = 0, .maximum = 0, .text = "", .visible = true};
    btnCancel = {.caption = "Cancel", .enabled = true};
}

void StandardTab::showProgress(const RunProgress& progress) {
    if (!working())
        return;
    // An empty stage clears only the text; the bar keeps its place.
    if (progress.stage.empty()) {
        prgWork.text.clear();
        return;
    }
    // The cap keeps a large count within int: 5000000000 becomes 1073741824.
    prgWork.maximum = static_cast<int>(std::min<std::size_t>(progress.total, 1u << 30));
    prgWork.value = static_cast<int>(std::min<std::size_t>(progress.done, 1u << 30));
    prgWork.text = progressText(progress);
}

void StandardTab::cancelClick() {
    // A second click does nothing, as the first leaves the button disabled until beginWork or
    // endWork sets it anew.
    if (!working() || !btnCancel.enabled)
        return;
    btnCancel = {.caption = "Stopping...", .enabled = false};
}

void StandardTab::endWork() {
    // Bar and button return to the state they have in a new tab.
    prgWork = {};
    btnCancel = {.caption = "Cancel", .enabled = false};
}

} // namespace kestrim

/*
 * Carries one restore from the search for backups to the report of what was done. pages_, chosen_
 * and the rows of lstPages run in parallel, so one row number serves all three. open() fills them,
 * the click methods change the ticks and chosen copies, and restoreClick() turns the ticked rows
 * into choices for restoreOriginals(). The click methods do nothing while the window is not open.
 */
#include "ui/restore/RestoreWindowModel.h"

#include "core/Paths.h"
#include "platform/HostPath.h"
#include "rewrite/TreePaths.h"
#include "run/RunGuards.h"
#include "ui/messages/RestoreMessages.h"
#include "ui/messages/RunMessages.h"

#include <algorithm>

namespace kestrim {

void RestoreWindowModel::open() {
    // open_ is tested first, so a second call on an open window does not reach mayRestore(), which
    // can end a manual walk.
    if (open_ || !links_.mayRestore())
        return;
    indexFile_ = links_.indexFile();
    if (indexFile_.empty())
        return;
    indexDir_ = directoryPart(links_.files, indexFile_);
    showHourglass(links_.desktop);
    RunRecord failed;
    guardedStep(failed, "", "the backups could not be looked for",
                [&] { pages_ = findBackups(links_.files, indexFile_); });
    restoreCursor(links_.desktop);
    // Comes before the test for no pages, because after a failed search pages_ can still hold the
    // result of an earlier opening.
    if (!failed.failures.empty())
        return links_.desktop.showMessage(runFailuresMessage(failed.failures));
    if (pages_.empty())
        return links_.desktop.showMessage(noBackupsMessage());
    // Sized before showRows(), since lineOf() reads chosen_ for each row. Index 0 is the oldest
    // copy.
    chosen_.assign(pages_.size(), 0);
    current_ = 0;
    showRows();
    showCurrent();
    // Set before the window is shown, or clicks that arrive while showWindow() runs would be
    // ignored.
    open_ = true;
    links_.desktop.showWindow(*this, WindowMode::Modal);
}

std::string RestoreWindowModel::lineOf(std::size_t row) const {
    const PageBackups& page = pages_[row];
    // A page that has no path relative to the index page's folder is shown with its full path.
    const auto below = relativeBelow(indexDir_, page.page);
    std::string line = platform::toHostPath(below ? *below : page.page) + ": " +
                       fileNamePart(page.copies[chosen_[row]].path);
    if (chosen_[row] == 0)
        line += " (oldest)";
    if (page.changedAfterRun)
        line += ", changed after the last run";
    return line;
}

void RestoreWindowModel::showRows() {
    lstPages.clear();
    for (std::size_t row = 0; row < pages_.size(); ++row)
        lstPages.add(SharedText(lineOf(row)), true, row);
    btnRestore.enabled = true;
}

void RestoreWindowModel::showCurrent() {
    const PageBackups& page = pages_[current_];
    cmbCopy.items.clear();
    for (std::size_t i = 0; i < page.copies.size(); ++i)
        cmbCopy.items.push_back(backupCopyText(page.copies[i], i == 0));
    // The choice is kept per page, so coming back to a page shows the copy picked there earlier.
    // The text is taken from the items, which lets the view find it among them.
    cmbCopy.text = cmbCopy.items[chosen_[current_]];
    lblPageState.caption =
        page.changedAfterRun
            ? "Changed after the last run: Restore asks before putting a copy back over it."
            : "Restoring it loses nothing: it is as the last run left it, or a copy keeps it.";
}

void RestoreWindowModel::pageClick(std::size_t row) {
    if (!open_ || row >= pages_.size())
        return;
    current_ = row;
    showCurrent();
}

void RestoreWindowModel::pagesSelectionChange(const std::vector<bool>& selected) {
    // A vector of another length is dropped whole, because restoreClick() reads selected by page
    // row.
    if (!open_ || selected.size() != pages_.size())
        return;
    lstPages.selected = selected;
    btnRestore.enabled = std::find(selected.begin(), selected.end(), true) != selected.end();
}

void RestoreWindowModel::copyClick(std::size_t index) {
    if (!open_ || index >= pages_[current_].copies.size())
        return;
    chosen_[current_] = index;
    // The line names the chosen copy, so this row is written anew; its tick stays as it was.
    lstPages.lines[current_] = SharedText(lineOf(current_));
    cmbCopy.text = cmbCopy.items[index];
}

void RestoreWindowModel::restoreClick() {
    // mayRestore() is asked again, as its answer may have changed since open().
    if (!open_ || !btnRestore.enabled || !links_.mayRestore())
        return;
    std::vector<RestoreChoice> choices;
    std::vector<std::string> changed;
    for (std::size_t row = 0; row < pages_.size(); ++row) {
        if (!lstPages.selected[row])
            continue;
        choices.push_back({pages_[row].page, pages_[row].copies[chosen_[row]].path, false});
        if (pages_[row].changedAfterRun)
            changed.push_back(pages_[row].page);
    }
    // A No leaves the changed pages out; the restore says so of each.
    if (!changed.empty() && links_.desktop.ask(changedPagesQuestion(changed)))
        for (RestoreChoice& choice : choices)
            choice.overChanges = true;
    restore(choices);
}

void RestoreWindowModel::restore(const std::vector<RestoreChoice>& choices) {
    showHourglass(links_.desktop);
    RestoreOutcome outcome;
    RunRecord failed;
    guardedStep(failed, "", "the restore stopped",
                [&] { outcome = restoreOriginals(links_.files, indexFile_, choices); });
    restoreCursor(links_.desktop);
    // Returns before the window is closed, so the ticks and chosen copies remain for another try.
    if (outcome.siteBusy)
        return links_.desktop.showMessage(*messageFor(events::SiteBusy{}));
    // Closes the window before the messages appear. After a failure the summary still follows,
    // from whatever outcome holds.
    cancelClick();
    if (!failed.failures.empty())
        links_.desktop.showMessage(runFailuresMessage(failed.failures));
    links_.desktop.showMessage(restoreSummaryMessage(outcome));
    if (!outcome.restored.empty())
        links_.restored();
}

void RestoreWindowModel::cancelClick() {
    if (!open_)
        return;
    // Cleared before closing, because the view's closeEvent() calls cancelClick() again while the
    // model is open.
    open_ = false;
    links_.desktop.closeWindow(*this);
}

} // namespace kestrim

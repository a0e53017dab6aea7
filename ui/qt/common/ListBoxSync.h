#pragma once
#include "ui/common/Controls.h"

#include <QMetaObject>
#include <Qt>

#include <cstdint>
#include <string>
#include <vector>

#include <QStringList>
class QTreeView;

namespace kestrim::gui {

class ListBoxRows;

// Keeps a multi-select QTreeView showing a ListBox: one row per line, the line's text and beside
// it a number of the line's own (a file's size) shown as a text. A click on a column's header
// sorts the rows by it, up, down, and back to the lines' own order; the lines and the selection
// stay the model's, line by line, whatever the order on show. The rows are put in again only when
// the lines changed, and the selection is set in one step, so that a list of a large site
// (hundreds of thousands of lines) refreshes in time proportional to its length, and a refresh
// that changes nothing (every key typed anywhere in the window refreshes it) costs one comparison.
class ListBoxSync {
  public:
    using NumberText = std::string (*)(std::uint64_t);

    ListBoxSync(QTreeView* view, const QStringList& headers, NumberText numberText);
    ~ListBoxSync();
    ListBoxSync(const ListBoxSync&) = delete;
    ListBoxSync& operator=(const ListBoxSync&) = delete;

    // Shows the list's lines with their numbers (one a line) and its selection.
    void show(const ListBox& list, const std::vector<std::uint64_t>& numbers);
    // The widget's selection, one mark per line, after the user changed it; it is taken as shown.
    std::vector<bool> readSelection();
    // The line a row of the view shows.
    std::size_t lineOfRow(int row) const;

  private:
    void sortRows(int column, Qt::SortOrder order);
    void showSelection(const std::vector<bool>& selected);

    QTreeView* view_;
    QMetaObject::Connection sorting_;
    ListBoxRows* rows_; // owned by the view; holds the lines and numbers on show
    // The selection on show, as last set or read: the model is compared with it, not with the
    // widget's, which would ask the selection model once per line.
    std::vector<bool> shownSelected_;
};

} // namespace kestrim::gui

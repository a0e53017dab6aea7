#pragma once
#include "ui/common/Controls.h"

#include <vector>

class QListWidget;

namespace kestrim::gui {

// Keeps a multi-select QListWidget showing a ListBox. The lines are put in again only when they
// changed, and the selection is set in one step, so that a list of a large site (hundreds of
// thousands of lines) refreshes in time proportional to its length, and a refresh that changes
// nothing (every key typed anywhere in the window refreshes it) costs one comparison.
class ListBoxSync {
  public:
    explicit ListBoxSync(QListWidget* widget) : widget_(widget) {}

    // Shows the list's lines and selection.
    void show(const ListBox& list);
    // The widget's selection, one mark per line, after the user changed it; it is taken as shown.
    std::vector<bool> readSelection();

  private:
    void showSelection(const std::vector<bool>& selected);

    QListWidget* widget_;
    // What the widget shows, as last set or read: the model is compared with these, not with the
    // widget's items, which would make a text and ask the selection model once per line.
    std::vector<SharedText> shownLines_;
    std::vector<bool> shownSelected_;
};

} // namespace kestrim::gui

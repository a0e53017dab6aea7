#include "ui/qt/common/ListBoxSync.h"

#include "ui/qt/common/QtText.h"

#include <QItemSelection>
#include <QListWidget>
#include <QStringList>

#include <algorithm>

namespace kestrim::gui {

void ListBoxSync::show(const ListBox& list) {
    if (shownLines_ != list.lines) {
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(list.lines.size()));
        for (const SharedText& line : list.lines)
            texts.append(qs(line.str()));
        widget_->clear();
        widget_->addItems(texts);
        shownLines_ = list.lines;
        shownSelected_.assign(list.lines.size(), false);
    }
    if (shownSelected_ != list.selected)
        showSelection(list.selected);
}

// One range per run of selected lines, handed to the selection model at once: selecting line by
// line costs the model a merge of its ranges per line.
void ListBoxSync::showSelection(const std::vector<bool>& selected) {
    const int count = std::min(widget_->count(), static_cast<int>(selected.size()));
    QAbstractItemModel* const model = widget_->model();
    QItemSelection selection;
    for (int first = 0; first < count; ++first) {
        if (!selected[static_cast<std::size_t>(first)])
            continue;
        int last = first;
        while (last + 1 < count && selected[static_cast<std::size_t>(last + 1)])
            ++last;
        selection.select(model->index(first, 0), model->index(last, 0));
        first = last;
    }
    widget_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    shownSelected_ = selected;
}

std::vector<bool> ListBoxSync::readSelection() {
    std::vector<bool> selected(shownLines_.size(), false);
    const int count = static_cast<int>(selected.size());
    for (const QItemSelectionRange& range : widget_->selectionModel()->selection()) {
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < count; ++row)
            selected[static_cast<std::size_t>(row)] = true;
    }
    shownSelected_ = selected;
    return selected;
}

} // namespace kestrim::gui

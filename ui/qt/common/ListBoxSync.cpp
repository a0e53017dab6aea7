/*
 * Shows a ListBox in a sortable tree view and carries the selection both ways. The lines stay in
 * the list's order inside ListBoxRows, and a separate order maps each row to its line, so sorting
 * rearranges only that map. show() brings new lines and selection into the view, a header click
 * goes through sortRows(), and readSelection() collects what is selected in the view. Selections
 * are kept by line, not by row, in shownSelected_, which is why they survive a change of order.
 */
#include "ui/qt/common/ListBoxSync.h"

#include "ui/qt/common/QtText.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelection>
#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <cctype>
#include <numeric>

namespace kestrim::gui {

// The lines of a ListBox as the rows of a view, in an order of the view's own.
class ListBoxRows : public QAbstractTableModel {
  public:
    ListBoxRows(QStringList headers, ListBoxSync::NumberText numberText, QObject* parent)
        : QAbstractTableModel(parent), headers_(std::move(headers)), numberText_(numberText) {}

    const std::vector<SharedText>& lines() const { return lines_; }
    const std::vector<std::uint64_t>& numbers() const { return numbers_; }
    std::size_t lineOfRow(int row) const { return order_[static_cast<std::size_t>(row)]; }

    void setLines(std::vector<SharedText> lines, std::vector<std::uint64_t> numbers, std::vector<std::size_t> order) {
        beginResetModel();
        lines_ = std::move(lines);
        numbers_ = std::move(numbers);
        // Gives every line a number, zero where none was passed, so that data() and the sort can
        // index both vectors alike.
        numbers_.resize(lines_.size());
        order_ = std::move(order);
        endResetModel();
    }
    // Moves the model's own lines and numbers out and back in, so the order changes within a model
    // reset without copying the texts.
    void setOrder(std::vector<std::size_t> order) { setLines(std::move(lines_), std::move(numbers_), std::move(order)); }

    int rowCount(const QModelIndex& parent = {}) const override {
        // Rows are counted from the order, not from the lines: lines set with an empty order show
        // nothing. A valid parent has no rows, as the table has no nested levels.
        return parent.isValid() ? 0 : static_cast<int>(order_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(headers_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const std::size_t line = lineOfRow(index.row());
        const bool number = index.column() == 1;
        switch (role) {
        case Qt::DisplayRole:
            return number ? qs(numberText_(numbers_[line])) : qs(lines_[line].str());
        case Qt::ToolTipRole: // the whole path, where the column shows only its end
            return number ? QVariant() : qs(lines_[line].str());
        case Qt::TextAlignmentRole:
            return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
            return {};
        if (role == Qt::DisplayRole)
            return headers_[section];
        // The first click on the number's header shows the largest first.
        if (role == Qt::InitialSortOrderRole)
            return section == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
        return {};
    }

  private:
    QStringList headers_;
    ListBoxSync::NumberText numberText_;
    std::vector<SharedText> lines_;
    std::vector<std::uint64_t> numbers_;
    std::vector<std::size_t> order_; // the line each row shows
};

namespace {

bool beforeNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast matters because tolower() is undefined for negative values, which plain char
        // can hold for bytes above 127.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The lines in the order of the column (none: their own order); lines that tie keep their order.
std::vector<std::size_t> orderOf(const ListBoxRows& rows, int column, Qt::SortOrder sortOrder) {
    std::vector<std::size_t> order(rows.lines().size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto& lines = rows.lines();
    const auto& numbers = rows.numbers();
    const bool up = sortOrder == Qt::AscendingOrder;
    if (column == 0)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return up ? beforeNoCase(lines[a], lines[b]) : beforeNoCase(lines[b], lines[a]);
        });
    else if (column == 1)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return up ? numbers[a] < numbers[b] : numbers[b] < numbers[a];
        });
    return order;
}

} // namespace

ListBoxSync::ListBoxSync(QTreeView* view, const QStringList& headers, NumberText numberText)
    : view_(view), rows_(new ListBoxRows(headers, numberText, view)) {
    view_->setModel(rows_);
    QHeaderView* header = view_->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Lets the user's clicks return to no sorting; the section is then -1, for which orderOf()
    // leaves the lines in their own order.
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder); // the lines' own order to begin with
    sorting_ = QObject::connect(header, &QHeaderView::sortIndicatorChanged, view_,
                                [this](int column, Qt::SortOrder order) { sortRows(column, order); });
}

// The connection's context is the view, which may live longer than this object; without the
// disconnect a header click would then call into a destroyed object. The rows belong to the view
// and are not deleted here.
ListBoxSync::~ListBoxSync() { QObject::disconnect(sorting_); }

std::size_t ListBoxSync::lineOfRow(int row) const { return rows_->lineOfRow(row); }

void ListBoxSync::show(const ListBox& list, const std::vector<std::uint64_t>& numbers) {
    if (rows_->lines() != list.lines || rows_->numbers() != numbers) {
        // The lines go in with an empty order first, because orderOf() reads them from the model;
        // the second call then makes the rows appear in the sort the header shows.
        rows_->setLines(list.lines, numbers, {});
        rows_->setOrder(orderOf(*rows_, view_->header()->sortIndicatorSection(), view_->header()->sortIndicatorOrder()));
        // The model reset has cleared the view's selection, so the record must say so too, or the
        // comparison below could skip a selection that has to be restored.
        shownSelected_.assign(list.lines.size(), false);
    }
    if (shownSelected_ != list.selected)
        showSelection(list.selected);
}

// The rows take their new places and the lines on show stay selected as they were.
void ListBoxSync::sortRows(int column, Qt::SortOrder order) {
    // A copy, because shownSelected_ is cleared below to match the view after the reset.
    const std::vector<bool> selected = shownSelected_;
    rows_->setOrder(orderOf(*rows_, column, order));
    shownSelected_.assign(selected.size(), false);
    showSelection(selected);
    view_->scrollToTop();
}

// One range per run of selected rows, handed to the selection model at once: selecting row by
// row costs the model a merge of its ranges per row.
void ListBoxSync::showSelection(const std::vector<bool>& selected) {
    const int count = rows_->rowCount();
    const int lastColumn = rows_->columnCount() - 1;
    const auto rowSelected = [&](int row) {
        const std::size_t line = rows_->lineOfRow(row);
        // The vector may be shorter than the lines; those beyond its end count as not selected.
        return line < selected.size() && selected[line];
    };
    QItemSelection selection;
    for (int first = 0; first < count; ++first) {
        if (!rowSelected(first))
            continue;
        int last = first;
        while (last + 1 < count && rowSelected(last + 1))
            ++last;
        selection.select(rows_->index(first, 0), rows_->index(last, lastColumn));
        // Continues behind the run. With rows 0, 2 and 3 selected the ranges are 0-0 and 2-3, and
        // the search resumes at row 4.
        first = last;
    }
    // Replaces the former selection, so an empty one clears the view.
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    shownSelected_ = selected;
}

std::vector<bool> ListBoxSync::readSelection() {
    std::vector<bool> selected(rows_->lines().size(), false);
    const int count = rows_->rowCount();
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        // Ranges are in rows, so each is translated to its line. The bounds keep lineOfRow()
        // within the order.
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < count; ++row)
            selected[rows_->lineOfRow(row)] = true;
    }
    // Records what the view already shows, so that a following show() with the same lines and
    // selection leaves it untouched.
    shownSelected_ = selected;
    return selected;
}

} // namespace kestrim::gui

/*
 * Builds the restore window's widgets once, then copies the model's state into them on each
 * refresh(). User actions travel the other way: the signal handlers pass a row, an index or the
 * whole set of ticks to the model through forward(). The refreshing flag keeps the two directions
 * apart, because filling the list raises the same signals as a user's click.
 */
#include "ui/qt/restore/RestoreWindowView.h"
#include "ui/qt/common/QtText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrim::gui {

RestoreWindowView::RestoreWindowView(RestoreWindowModel& model, QWidget* owner)
    : SecondaryWindowView(
          QString::fromLatin1(model.formName().data(), static_cast<qsizetype>(model.formName().size())),
          owner),
      model_(model) {
    setWindowTitle(qs(model_.caption));
    auto* layout = new QVBoxLayout(this);
    auto* lblPages = named(new QLabel(qs(model_.lblPages.caption)), "lblPages");
    lstPages_ = named(new QListWidget, "lstPages");
    lstPages_->setAccessibleName(QStringLiteral("Pages with backups"));
    lstPages_->setSelectionMode(QAbstractItemView::SingleSelection);
    lblPages->setBuddy(lstPages_);
    layout->addWidget(lblPages);
    layout->addWidget(lstPages_, 1);

    auto* copyRow = new QHBoxLayout;
    auto* lblCopy = named(new QLabel(qs(model_.lblCopy.caption)), "lblCopy");
    cmbCopy_ = named(new QComboBox, "cmbCopy");
    // Qt names a list box of fixed items by the item on show; the label names it beside that.
    cmbCopy_->setAccessibleName(spoken(model_.lblCopy.caption).remove(QLatin1Char(':')));
    cmbCopy_->setAccessibleDescription(spoken(model_.lblCopy.caption).remove(QLatin1Char(':')));
    lblCopy->setBuddy(cmbCopy_);
    copyRow->addWidget(lblCopy);
    copyRow->addWidget(cmbCopy_, 1);
    layout->addLayout(copyRow);
    lblPageState_ = named(new QLabel, "lblPageState");
    lblPageState_->setWordWrap(true);
    layout->addWidget(lblPageState_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnRestore_ = named(new QPushButton(qs(model_.btnRestore.caption)), "btnRestore");
    btnRestore_->setAccessibleName(spoken(model_.btnRestore.caption));
    btnRestore_->setDefault(true);
    auto* cancel = named(new QPushButton(qs(model_.btnCancel.caption)), "btnCancel");
    cancel->setAccessibleName(spoken(model_.btnCancel.caption));
    for (QPushButton* button : {btnRestore_, cancel}) {
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // Qt reports row -1 when the list has no current row, for example after clear(). Without the
    // test the cast would turn it into a huge index.
    connect(lstPages_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing() && row >= 0)
            forward([&] { model_.pageClick(static_cast<std::size_t>(row)); });
    });
    // The signal tells of one item, but the model takes the ticks of all rows together, so they
    // are read afresh each time.
    connect(lstPages_, &QListWidget::itemChanged, this, [this] {
        if (!refreshing())
            forward([&] { model_.pagesSelectionChange(ticked()); });
    });
    // Unlike currentIndexChanged, activated comes only from a choice by the user, also when the
    // same copy is picked again.
    connect(cmbCopy_, &QComboBox::activated, this, [this](int index) {
        if (!refreshing() && index >= 0)
            forward([&] { model_.copyClick(static_cast<std::size_t>(index)); });
    });
    connect(btnRestore_, &QPushButton::clicked, this, [this] { forward([&] { model_.restoreClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { forward([&] { model_.cancelClick(); }); });
    resize(560, 360);
}

// Gives one entry per row in row order. pagesSelectionChange() ignores a vector whose length
// differs from its number of pages, so no row may be skipped.
std::vector<bool> RestoreWindowView::ticked() const {
    std::vector<bool> out;
    for (int row = 0; row < lstPages_->count(); ++row)
        out.push_back(lstPages_->item(row)->checkState() == Qt::Checked);
    return out;
}

void RestoreWindowView::refresh() {
    // Stays set until the widgets are filled. Otherwise, with three ticked pages, setting the
    // first tick would send {true, false, false} to the model and untick the other two.
    setRefreshing(true);
    const ListBox& pages = model_.lstPages;
    // The rows are rebuilt only when their text differs, which keeps the scroll position on a mere
    // change of ticks. Choosing another copy changes a line and so rebuilds the list.
    if (shownLines_ != pages.lines) {
        lstPages_->clear();
        for (const SharedText& line : pages.lines) {
            // Passing the list as parent appends the item and makes the list its owner, so clear()
            // deletes it.
            auto* item = new QListWidgetItem(qs(line.str()), lstPages_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
        shownLines_ = pages.lines;
    }
    // Ticks are set even when the rows were kept, since they can change alone. A row beyond the
    // end of selected counts as unticked.
    for (int row = 0; row < lstPages_->count(); ++row) {
        const bool on = static_cast<std::size_t>(row) < pages.selected.size() &&
                        pages.selected[static_cast<std::size_t>(row)];
        lstPages_->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // A rebuild loses the current row, so it is taken from the model again. An empty list fails
    // the first test, and nothing is selected.
    const int current = static_cast<int>(model_.currentPage());
    if (current < lstPages_->count() && lstPages_->currentRow() != current)
        lstPages_->setCurrentRow(current);
    cmbCopy_->clear();
    for (const std::string& item : model_.cmbCopy.items)
        cmbCopy_->addItem(qs(item));
    // The box is not editable, so this selects the item with the same text; it works only after
    // the items have been added.
    cmbCopy_->setCurrentText(qs(model_.cmbCopy.text));
    lblPageState_->setText(qs(model_.lblPageState.caption));
    btnRestore_->setEnabled(model_.btnRestore.enabled);
    setRefreshing(false);
}

void RestoreWindowView::closeEvent(QCloseEvent* event) {
    // True when the user closes the window. When the model closes it, isOpen() is already false
    // and there is nothing left to cancel.
    if (model_.isOpen())
        forward([&] { model_.cancelClick(); });
    event->accept();
}

void RestoreWindowView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        forward([&] { model_.cancelClick(); });
        // Returns without the base class, so that Escape is handled once, by the model.
        return;
    }
    SecondaryWindowView::keyPressEvent(event);
}

} // namespace kestrim::gui

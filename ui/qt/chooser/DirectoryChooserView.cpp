/*
 * Builds the directory chooser's window and keeps it in step with its model. User actions go
 * through forward() to the model, and refresh() copies the model's caption, drives and directories
 * back into the widgets. The combo box and the tree are rebuilt only when their content has to
 * change, with shownPath_ remembering which directory the tree was filled for. The view holds the
 * model by reference, so the model must outlive it.
 */
#include "ui/qt/chooser/DirectoryChooserView.h"
#include "ui/qt/common/QtText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrim::gui {
namespace {
// The name a directory shows in the tree: its last part, or the whole path for a root.
QString shownName(const std::string& path) {
    // Trailing separators go first, so "C:\Data\" shows as "Data". For "C:\" the rest, "C:", has
    // no separator, and "/" is nothing but one; both show the whole path.
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\'))
        trimmed.pop_back();
    const std::size_t cut = trimmed.find_last_of("/\\");
    if (cut == std::string::npos || cut + 1 == trimmed.size())
        return qs(path);
    return qs(trimmed.substr(cut + 1));
}

// Items keep their full path under this role, because their text may be just the last part and
// could not be turned back into a path.
constexpr int pathRole = Qt::UserRole;

} // namespace

DirectoryChooserView::DirectoryChooserView(DirectoryChooserModel& model, QWidget* owner)
    : SecondaryWindowView(
          QString::fromLatin1(model.formName().data(), static_cast<qsizetype>(model.formName().size())),
          owner, Qt::WindowStaysOnTopHint),
      model_(model) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    Dir1_ = new QTreeWidget;
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    Dir1_->setHeaderHidden(true);
    Dir1_->setAccessibleName(QStringLiteral("Directories"));
    Drive1_ = new QComboBox;
    Drive1_->setObjectName(QStringLiteral("Drive1"));
    Drive1_->setAccessibleName(QStringLiteral("Drives"));
    btnCancel_ = new QPushButton(qs(model_.btnCancel.caption));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnSelectdon_ = new QPushButton(qs(model_.btnSelectdon.caption));
    btnSelectdon_->setObjectName(QStringLiteral("btnSelectdon"));
    grid->addWidget(Dir1_, 0, 0);
    grid->addWidget(Drive1_, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnCancel_);
    buttons->addWidget(btnSelectdon_);
    buttons->addStretch();
    // The buttons span both rows beside the tree and the drive list; the stretch on column 0 gives
    // extra width to those two.
    grid->addLayout(buttons, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);

    connect(Dir1_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // The path is copied out before the model is called, since refilling the tree deletes the
        // item.
        const std::string path = local(item->data(0, pathRole).toString());
        forward([&] { model_.dirChange(path); });
    });
    // QComboBox emits activated for the user's choice and not for changes made by code, so setting
    // the drive in refresh() does not come back to the model as a drive change.
    connect(Drive1_, &QComboBox::activated, this,
            [this](int index) { forward([&] { model_.driveChange(local(Drive1_->itemText(index))); }); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { forward([&] { model_.cancelClick(); }); });
    connect(btnSelectdon_, &QPushButton::clicked, this, [this] { forward([&] { model_.okClick(); }); });
    resize(QSize(295, 152).expandedTo(minimumSizeHint()));
    // Comes last because it needs the widgets created above.
    refresh();
}

void DirectoryChooserView::refresh() {
    setRefreshing(true);
    setWindowTitle(qs(model_.caption));
    QStringList drives;
    for (const std::string& drive : model_.Drive1.drives)
        drives << qs(drive);
    QStringList shown;
    for (int i = 0; i < Drive1_->count(); ++i)
        shown << Drive1_->itemText(i);
    // An unchanged list is left alone, as clearing it would also lose the current entry.
    if (shown != drives) {
        Drive1_->clear();
        Drive1_->addItems(drives);
    }
    // The box is not editable, so a drive missing from the list leaves the current entry as it
    // was.
    Drive1_->setCurrentText(qs(model_.Drive1.drive));
    // The path alone decides, so a refresh for another reason keeps the user's scroll position and
    // expanded items. The count covers the first fill, when an empty model path would equal the
    // empty shownPath_.
    if (shownPath_ != model_.Dir1.path || Dir1_->topLevelItemCount() == 0)
        fillDirectories();
    setRefreshing(false);
}

void DirectoryChooserView::fillDirectories() {
    Dir1_->clear();
    shownPath_ = model_.Dir1.path;
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon opened = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem* parent = nullptr;
    // Each ancestor is nested in the one before it, and the last becomes the parent of the
    // children: "/", "/home", "/home/data" make three levels, with the children on a fourth.
    for (const std::string& above : model_.Dir1.ancestors) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Dir1_);
        item->setText(0, shownName(above));
        item->setData(0, pathRole, qs(above));
        item->setIcon(0, opened);
        item->setExpanded(true);
        parent = item;
    }
    // Without ancestors there is nothing to hang the children on; the tree stays empty and the
    // next refresh() tries again.
    if (!parent)
        return;
    for (const std::string& child : model_.Dir1.children) {
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, shownName(child));
        item->setData(0, pathRole, qs(child));
        item->setIcon(0, closed);
    }
    parent->setExpanded(true);
    Dir1_->setCurrentItem(parent);
    Dir1_->scrollToItem(parent, QAbstractItemView::PositionAtTop);
}

void DirectoryChooserView::closeEvent(QCloseEvent* event) {
    // Closing the window while the model is open counts as Cancel. Once the model has closed, the
    // check keeps a cancel from being sent after it.
    if (model_.isOpen())
        forward([&] { model_.cancelClick(); });
    event->accept();
}

} // namespace kestrim::gui

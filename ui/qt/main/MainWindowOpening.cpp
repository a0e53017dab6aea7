// The main window's ways to open a site beside its toolbar's Open: the sites opened last, on the
// arrow beside it, and an index page dropped on the window.
#include "ui/qt/main/MainWindowView.h"

#include "ui/qt/common/EventHook.h"
#include "ui/qt/common/QtText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace kestrim::gui {

void MainWindowView::fillRecentMenu() {
    recentMenu_->clear();
    for (std::size_t i = 0; i < model_.recentSites.size(); ++i) {
        QString page = qs(model_.recentSites[i]);
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(page.replace('&', "&&")));
        connect(action, &QAction::triggered, this, [this, i] { forward([&] { model_.openRecentClick(i); }); });
    }
    if (model_.recentSites.empty())
        recentMenu_->addAction(QStringLiteral("No sites opened yet"))->setEnabled(false);
}

std::optional<std::string> MainWindowView::droppablePage(const QMimeData* dragged) const {
    // A drop while a handler waits (a picture being compressed) would open a site under it.
    if (forwarding_ > 0 || !dragged || !dragged->hasUrls() || dragged->urls().size() != 1)
        return std::nullopt;
    const QUrl url = dragged->urls().constFirst();
    if (!url.isLocalFile())
        return std::nullopt;
    std::string page = local(url.toLocalFile());
    return model_.acceptsDroppedFile(page) ? std::optional(std::move(page)) : std::nullopt;
}

namespace {
// The file is taken as a copy, never moved: the source keeps it whatever it offered first.
bool acceptAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}
} // namespace

void MainWindowView::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppablePage(event->mimeData()) || !acceptAsCopy(event))
        event->ignore();
}

void MainWindowView::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppablePage(event->mimeData()) || !acceptAsCopy(event))
        event->ignore();
}

void MainWindowView::dropEvent(QDropEvent* event) {
    std::optional<std::string> page = droppablePage(event->mimeData());
    if (!page || !acceptAsCopy(event)) {
        event->ignore();
        return;
    }
    // Once the drop is done, so that the program the file came from is not kept waiting by the
    // opening's boxes.
    QTimer::singleShot(0, this, [this, path = std::move(*page)] {
        if (forwarding_ == 0)
            forward([&] { model_.openPathClick(path); });
    });
}

void MainWindowView::leaveFileDragsToTheWindow() {
    auto* hook = new EventHook(this, [](QObject*, QEvent* event) {
        if (event->type() != QEvent::DragEnter || !static_cast<QDragEnterEvent*>(event)->mimeData()->hasUrls())
            return false;
        event->ignore(); // the window's own handling follows
        return true;
    });
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(hook);
}

} // namespace kestrim::gui

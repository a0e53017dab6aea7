/*
 * Gives secondary windows their shared look and ties them to the change hub: a handler run through
 * forward() announces a change, and the views connected to it refresh.
 */
#include "ui/qt/common/SecondaryWindowView.h"

#include "ui/qt/common/ModelChanges.h"

#include <QScreen>

namespace kestrim::gui {

SecondaryWindowView::SecondaryWindowView(const QString& formName, QWidget* owner, Qt::WindowFlags extraFlags)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | extraFlags) {
    setObjectName(formName);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);
    // A view that marked itself as refreshing skips the announcement, so its refresh is not
    // entered again.
    connect(&ModelChanges::instance(), &ModelChanges::changed, this, [this] {
        if (!refreshing_)
            refresh();
    });
}

void SecondaryWindowView::forward(const std::function<void()>& handler) {
    handler();
    ModelChanges::instance().announce();
}

void SecondaryWindowView::showEvent(QShowEvent* event) {
    // Refreshing first lets the centring use a size that refresh() may have changed.
    refresh();
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QWidget::showEvent(event);
}

} // namespace kestrim::gui

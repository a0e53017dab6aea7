/*
 * Creates the shared hub on first use, as a child of the application object.
 */
#include "ui/qt/common/ModelChanges.h"

#include <QCoreApplication>
#include <QPointer>

namespace kestrim::gui {

ModelChanges& ModelChanges::instance() {
    static QPointer<ModelChanges> hub;
    if (!hub)
        hub = new ModelChanges(QCoreApplication::instance());
    return *hub;
}

} // namespace kestrim::gui

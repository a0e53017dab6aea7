/*
 * Loads the program's pictures from its data directory and wraps them in labels for the windows.
 */
#include "ui/qt/common/Artwork.h"

#include "platform/AppPaths.h"
#include "platform/HostPath.h"

#include <QLabel>

namespace kestrim::gui {

QPixmap artwork(const QString& fileName) {
    // Needs appDir to be set already, with its trailing separator, because the file name is
    // appended as it stands. A file that cannot be loaded yields a null pixmap.
    const std::string dir = platform::toHostPath(platform::appPaths().appDir);
    return QPixmap(QString::fromLocal8Bit(dir.data(), static_cast<qsizetype>(dir.size())) + fileName);
}

QLabel* pictureLabel(QWidget* parent, const QString& objectName, const QString& accessibleName,
                     const QString& fileName) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(accessibleName);
    label->setPixmap(artwork(fileName));
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace kestrim::gui

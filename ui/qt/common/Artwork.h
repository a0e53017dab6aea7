#pragma once
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace kestrim::gui {

// A picture of the program's own, from the file of that name beside the program; an empty
// picture when the file is missing.
QPixmap artwork(const QString& fileName);

// A child label of `parent` at the model's place and size, showing the named picture.
QLabel* pictureLabel(QWidget* parent, const QString& objectName, const QString& accessibleName,
                     const QString& fileName);

} // namespace kestrim::gui

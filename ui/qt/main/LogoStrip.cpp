/*
 * Paints the logo over a grey strip of fixed size, repainting whenever setLogo brings a new
 * picture, and passes mouse releases on as a signal.
 */
#include "ui/qt/main/LogoStrip.h"

#include "ui/qt/common/Artwork.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestrim::gui {

LogoStrip::LogoStrip(QWidget* parent) : QWidget(parent) {
    setFixedSize(logoWidth, logoHeight);
    setAccessibleName(QStringLiteral("Kestrim logo"));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);
    setLogo(artwork(QStringLiteral("logo.png")).toImage());
}

void LogoStrip::setLogo(const QImage& logo) {
    picmask_ = logo.convertToFormat(QImage::Format_RGB32);
    update();
}

void LogoStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Per colour channel, black gives 0 | 192 = 192, the grey itself, and white gives 255 | 192 =
    // 255.
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(5, 5, picmask_);
}

void LogoStrip::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->button(), event->modifiers());
}

} // namespace kestrim::gui

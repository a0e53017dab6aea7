/*
 * Paints the engine's current image centred on a grey ground, shrunk to fit when it is larger than
 * the widget.
 */
#include "ui/qt/ImageView.h"

#include <QImage>
#include <QPainter>

namespace kestrim::gui {

ImageView::ImageView(const imaging::ImagingEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setMinimumSize(150, 120);
    setAutoFillBackground(true);
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    auto image = engine_.ImageHandle();
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    // Wraps the pixels without copying them, so `image` must outlive `view`. The explicit stride
    // is needed because the rows are packed, while QImage otherwise expects 4-byte alignment.
    QImage view(image->rgb.data(), image->width, image->height, image->width * 3, QImage::Format_RGB888);
    QSize fitted = view.size().scaled(size(), Qt::KeepAspectRatio);
    // Small images are not enlarged: in a 400x400 widget, 100x50 stays as it is, while 800x400
    // becomes 400x200.
    if (view.width() <= width() && view.height() <= height())
        fitted = view.size();
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, view);
}

} // namespace kestrim::gui

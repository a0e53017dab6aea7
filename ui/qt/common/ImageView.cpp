#include "ui/qt/common/ImageView.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace kestrim::gui {

ImageView::ImageView(const imaging::ImagingEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::showEngineImage() {
    const auto image = engine_.ImageHandle();
    const QSize size = image ? QSize(image->width, image->height) : QSize(0, 0);
    if (size != this->size())
        resize(size);
    update();
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const auto image = engine_.ImageHandle();
    if (!image || image->width <= 0 || image->height <= 0)
        return;
    // Only the part on show is converted for the screen: a photo of many megapixels scrolls freely.
    const QImage view(image->rgb.data(), image->width, image->height, image->width * 3, QImage::Format_RGB888);
    const QRect part = event->rect() & view.rect();
    painter.drawImage(part.topLeft(), view, part);
}

} // namespace kestrim::gui

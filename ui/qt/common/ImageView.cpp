#include "ui/qt/common/ImageView.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace kestrim::gui {
namespace {

// The screen pixels a length of the engine's drawing rectangle covers; a rectangle worked out to
// fit a view exactly is not pushed a pixel over it by rounding.
int screenPixels(double length) { return length > 0 ? static_cast<int>(std::floor(length + 1e-6)) : 0; }

} // namespace

ImageView::ImageView(const imaging::ImagingEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::showEngineImage() {
    const auto image = engine_.ImageHandle();
    const QSize size = image ? QSize(screenPixels(engine_.ViewWidth), screenPixels(engine_.ViewHeight)) : QSize(0, 0);
    if (!image) {
        shrunk_ = QImage();
        shrunkOf_.reset();
    }
    if (size != this->size())
        resize(size);
    update();
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const auto image = engine_.ImageHandle();
    if (!image || image->width <= 0 || image->height <= 0 || width() <= 0 || height() <= 0)
        return;
    const QImage picture(image->rgb.data(), image->width, image->height, image->width * 3, QImage::Format_RGB888);
    const QRect part = event->rect() & rect();
    // Only the part on show is converted for the screen: a photo of many megapixels scrolls freely.
    if (size() == picture.size()) {
        painter.drawImage(part.topLeft(), picture, part);
        return;
    }
    if (width() < picture.width()) {
        if (shrunkOf_.lock() != image || shrunk_.size() != size()) {
            shrunk_ = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            shrunkOf_ = image;
        }
        painter.drawImage(part.topLeft(), shrunk_, part);
        return;
    }
    // Enlarged: each picture pixel a block of screen pixels, as the user zoomed in to see them.
    const double scaleX = static_cast<double>(width()) / picture.width();
    const double scaleY = static_cast<double>(height()) / picture.height();
    const QRectF source(part.x() / scaleX, part.y() / scaleY, part.width() / scaleX, part.height() / scaleY);
    painter.drawImage(QRectF(part), picture, source);
}

} // namespace kestrim::gui

#include "ui/qt/common/ImageView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kestrim::gui {
namespace {

// The screen pixels a length of the engine's drawing rectangle covers; a rectangle worked out to
// fit a view exactly is not pushed a pixel over it by rounding.
int screenPixels(double length) { return length > 0 ? static_cast<int>(std::floor(length + 1e-6)) : 0; }

// The picture averaged down by boxes of `factor` by `factor` pixels (the last, partial ones left
// out), in the form Qt scales fastest: a photo of many megapixels is read once for each new size
// of its view, and what is scaled smoothly after is small.
QImage boxReduced(const imaging::DecodedImage& image, int factor) {
    const int width = image.width / factor;
    const int height = image.height / factor;
    QImage reduced(width, height, QImage::Format_RGB32);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 3);
    const auto area = static_cast<std::uint32_t>(factor * factor);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = y * factor; row < (y + 1) * factor; ++row) {
            const std::uint8_t* in = image.rgb.data() + static_cast<std::size_t>(row) * image.width * 3;
            for (std::size_t x = 0; x < sums.size(); x += 3)
                for (int i = 0; i < factor; ++i, in += 3) {
                    sums[x] += in[0];
                    sums[x + 1] += in[1];
                    sums[x + 2] += in[2];
                }
        }
        auto* line = reinterpret_cast<QRgb*>(reduced.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(x) * 3;
            line[x] = qRgb(static_cast<int>(sums[at] / area), static_cast<int>(sums[at + 1] / area),
                           static_cast<int>(sums[at + 2] / area));
        }
    }
    return reduced;
}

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
            const int factor = std::min(picture.width() / width(), picture.height() / std::max(height(), 1));
            shrunk_ = (factor >= 2 ? boxReduced(*image, factor) : picture)
                          .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

#pragma once
#include "imaging/ImagingEngine.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace kestrim::gui {

// Draws the image an engine holds into the rectangle the engine draws it in (ViewWidth by
// ViewHeight: the picture at its own size, or scaled), for a scroll area around it to move.
class ImageView : public QWidget {
public:
    explicit ImageView(const imaging::ImagingEngine& engine, QWidget* parent = nullptr);

    // Takes the size the engine draws its image at now and draws it again.
    void showEngineImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const imaging::ImagingEngine& engine_;
    // A picture drawn smaller than its own size is scaled once, smoothly, for each picture and
    // size: a photo of many megapixels is not scaled again at every repaint.
    std::weak_ptr<const imaging::DecodedImage> shrunkOf_;
    QImage shrunk_;
};

} // namespace kestrim::gui

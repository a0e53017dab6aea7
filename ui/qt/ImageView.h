#pragma once
#include "imaging/ImagingEngine.h"

#include <QWidget>

namespace kestrim::gui {

// Draws the image an engine holds, scaled to fit, on the engine's view rectangle.
class ImageView : public QWidget {
public:
    explicit ImageView(const imaging::ImagingEngine& engine, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const imaging::ImagingEngine& engine_;
};

} // namespace kestrim::gui

#pragma once
#include "imaging/ImagingEngine.h"

#include <QWidget>

namespace kestrim::gui {

// Draws the image an engine holds at its own size (one picture pixel to one screen pixel), for a
// scroll area around it to move.
class ImageView : public QWidget {
public:
    explicit ImageView(const imaging::ImagingEngine& engine, QWidget* parent = nullptr);

    // Takes the size of the image the engine holds now and draws it again.
    void showEngineImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const imaging::ImagingEngine& engine_;
};

} // namespace kestrim::gui

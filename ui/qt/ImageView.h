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

// The logo strip at the bottom of the main window: light lettering on the window's grey, and the
// right-button release that the model watches for.
class LogoStrip : public QWidget {
    Q_OBJECT
public:
    explicit LogoStrip(QWidget* parent = nullptr);

signals:
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace kestrim::gui

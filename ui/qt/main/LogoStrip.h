#pragma once
#include <QImage>
#include <QWidget>

namespace kestrim::gui {

// The logo strip piclogo at the bottom of the main window: grey, with the logo picture picmask
// (light lettering on black) combined into it by a bitwise OR at every paint, so the black leaves
// the grey as it is. Reports mouse-button releases for the model to judge.
class LogoStrip : public QWidget {
    Q_OBJECT
  public:
    static constexpr int logoWidth = 377;
    static constexpr int logoHeight = 40;

    // Takes picmask from "logo.png" beside the program.
    explicit LogoStrip(QWidget* parent = nullptr);

    void setLogo(const QImage& logo);

  signals:
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picmask_;
};

} // namespace kestrim::gui

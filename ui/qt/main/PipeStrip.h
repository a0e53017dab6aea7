#pragma once
#include "ui/main/PipeAnimation.h"

#include <QLabel>

#include <array>

namespace kestrim::gui {

class ModelTimer;

// Shows the animation strip picPipemain: the pipe as its own picture and the nine frames over it,
// each shown or hidden as the model says; runs the model's timer.
class PipeStrip : public QLabel {
  public:
    explicit PipeStrip(PipeAnimation& model, QWidget* parent = nullptr);

    void refresh();

  private:
    void tick();

    PipeAnimation& model_;
    std::array<QLabel*, PipeAnimation::frameCount> frames_{};
    ModelTimer* timer_ = nullptr;
};

} // namespace kestrim::gui

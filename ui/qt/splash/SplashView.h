#pragma once
#include "ui/splash/SplashModel.h"

#include <QWidget>

#include <array>

class QLabel;

namespace kestrim::gui {

class ModelTimer;

// Shows a SplashModel: the artwork with its spark frames and the notice panel, without a border
// and outside the task bar; forwards its timer to the model and closes when the model has handed over.
class SplashView : public QWidget {
  public:
    explicit SplashView(SplashModel& model, QWidget* parent = nullptr);

    void refresh();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void tick();

    SplashModel& model_;
    std::array<QLabel*, 3> sparks_{};
    ModelTimer* timer_ = nullptr;
};

} // namespace kestrim::gui

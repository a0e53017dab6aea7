#pragma once
#include "ui/credits/CreditsWindowModel.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace kestrim::gui {

class ModelTimer;

// Shows the credits window "Stuff" of a CreditsWindowModel, which it opens afresh; forwards the
// two timers and the exit button, and closes when the model's exit scene has ended.
class CreditsView : public QWidget {
  public:
    explicit CreditsView(CreditsWindowModel& model, QWidget* parent = nullptr);

    void refresh();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void forward(void (CreditsWindowModel::*handler)());

    CreditsWindowModel& model_;
    QWidget* picBox_ = nullptr;
    QWidget* nameBox_ = nullptr;
    QLabel* name_ = nullptr;
    std::array<QLabel*, 2> heads_{};
    QLabel* hand_ = nullptr;
    QLabel* yoink_ = nullptr;
    QPushButton* exit_ = nullptr;
    ModelTimer* showTimer_ = nullptr;
    ModelTimer* exitTimer_ = nullptr;
};

} // namespace kestrim::gui

/*
 * Declares the Qt side of the Options window: pointers to its widgets beside a reference to the
 * model that holds the state. User actions are to reach the model and refresh() is to bring its
 * state back to the widgets.
 */
#pragma once
#include "ui/options/OptionsWindowModel.h"
#include "ui/qt/common/SecondaryWindowView.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kestrim::gui {

// Shows the Options window's model and forwards the user's actions to it.
class OptionsWindowView : public SecondaryWindowView {
  public:
    OptionsWindowView(OptionsWindowModel& model, QWidget* owner = nullptr);
    void refresh() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* buildAnimations();
    QWidget* buildAdvanced();
    QWidget* buildOpenDialog();
    void connectFocusTracking();

    // Held by reference and not owned, so the model has to outlive this view.
    OptionsWindowModel& model_;
    // This and the widget pointers below start as null, so none may be used before the widgets are
    // built.
    QCheckBox* chkSplash_ = nullptr;
    QCheckBox* chkMain_ = nullptr;
    QRadioButton* optAll_ = nullptr;
    QRadioButton* optSelectedOnly_ = nullptr;
    QRadioButton* optUseLastDir_ = nullptr;
    QRadioButton* optUseDefault_ = nullptr;
    QLabel* lblDefaultdir_ = nullptr;
    QLineEdit* txtDefaultdir_ = nullptr;
    QToolButton* picGetdir_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnOkay_ = nullptr;
    QPushButton* btnModern_ = nullptr;
};

} // namespace kestrim::gui

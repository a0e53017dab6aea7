#pragma once
#include "ui/modern/ModernChoicesWindowModel.h"
#include "ui/qt/common/SecondaryWindowView.h"

#include <utility>
#include <vector>

class QCheckBox;

namespace kestrim::gui {

// Shows the window of the choices for today's browsers and forwards the user's actions to it.
// The close box and Escape are Cancel.
class ModernChoicesWindowView : public SecondaryWindowView {
  public:
    ModernChoicesWindowView(ModernChoicesWindowModel& model, QWidget* owner = nullptr);
    void refresh() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* addChoice(CheckBox& box, const Label& explanation, const char* name);

    ModernChoicesWindowModel& model_;
    std::vector<std::pair<QCheckBox*, const CheckBox*>> boxes_;
};

} // namespace kestrim::gui

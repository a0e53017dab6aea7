#pragma once
#include "ui/qt/common/SecondaryWindowView.h"
#include "ui/restore/RestoreWindowModel.h"

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kestrim::gui {

// Shows the window "Restore Originals": a line per page with a box ticked while the page is to be
// restored; the copies of the page in hand in a list to choose from. The close box and Escape are
// Cancel.
class RestoreWindowView : public SecondaryWindowView {
  public:
    RestoreWindowView(RestoreWindowModel& model, QWidget* owner = nullptr);
    void refresh() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::vector<bool> ticked() const;

    RestoreWindowModel& model_;
    QListWidget* lstPages_ = nullptr;
    QComboBox* cmbCopy_ = nullptr;
    QLabel* lblPageState_ = nullptr;
    QPushButton* btnRestore_ = nullptr;
    std::vector<SharedText> shownLines_;
};

} // namespace kestrim::gui

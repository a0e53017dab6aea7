#pragma once
#include "ui/chooser/DirectoryChooserModel.h"
#include "ui/qt/common/SecondaryWindowView.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace kestrim::gui {

// Shows the directory chooser's model, above every other window, and forwards the user's actions
// to it. The directory list is a tree: the directories above the current one, it, and those in it;
// opening one (double click or Enter) moves there.
class DirectoryChooserView : public SecondaryWindowView {
  public:
    DirectoryChooserView(DirectoryChooserModel& model, QWidget* owner = nullptr);
    void refresh() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void fillDirectories();

    DirectoryChooserModel& model_;
    QTreeWidget* Dir1_ = nullptr;
    QComboBox* Drive1_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnSelectdon_ = nullptr;
    std::string shownPath_;
};

} // namespace kestrim::gui

#pragma once
#include <QWidget>

#include <functional>

namespace kestrim::gui {

// What the views of the secondary windows share: a grey window centred on the screen when it
// shows, that forwards the user's actions to its model and shows every model change.
class SecondaryWindowView : public QWidget {
  public:
    SecondaryWindowView(const QString& formName, QWidget* owner, Qt::WindowFlags extraFlags = {});

    // Shows the model's state in the widgets.
    virtual void refresh() = 0;

  protected:
    // Runs a handler of the model, then every view shows its model again.
    void forward(const std::function<void()>& handler);
    bool refreshing() const { return refreshing_; }
    void setRefreshing(bool refreshing) { refreshing_ = refreshing; }
    void showEvent(QShowEvent* event) override;

  private:
    bool refreshing_ = false;
};

} // namespace kestrim::gui

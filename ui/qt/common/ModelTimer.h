#pragma once
#include "ui/common/Controls.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace kestrim::gui {

// Runs a model's timer on the user-interface thread: while the model's Timer is enabled a QTimer
// calls `tick` at its interval; after each tick the QTimer follows the model again.
class ModelTimer : public QObject {
  public:
    ModelTimer(const Timer& state, std::function<void()> tick, QObject* parent);

    // Starts, restarts or stops the QTimer as the model's Timer says.
    void follow();

  private:
    const Timer& state_;
    std::function<void()> tick_;
    QTimer timer_;
};

} // namespace kestrim::gui

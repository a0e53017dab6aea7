/*
 * Mirrors a model's timer state onto a QTimer, which reads it again after a tick.
 */
#include "ui/qt/common/ModelTimer.h"

namespace kestrim::gui {

ModelTimer::ModelTimer(const Timer& state, std::function<void()> tick, QObject* parent)
    : QObject(parent), state_(state), tick_(std::move(tick)) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        tick_();
        follow();
    });
}

void ModelTimer::follow() {
    if (!state_.enabled) {
        timer_.stop();
        return;
    }
    // Starting a running QTimer begins its count anew, so an unchanged interval is left alone.
    if (!timer_.isActive() || timer_.interval() != state_.intervalMs)
        timer_.start(state_.intervalMs);
}

} // namespace kestrim::gui

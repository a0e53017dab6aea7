#pragma once
#include <QEvent>
#include <QObject>

#include <functional>

namespace kestrim::gui {

// Shows the events of the objects it is installed on to `hook` before they see them; a hook that
// returns true keeps the event from them.
class EventHook : public QObject {
public:
    EventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> hook) : QObject(parent), hook_(std::move(hook)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return hook_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> hook_;
};

} // namespace kestrim::gui

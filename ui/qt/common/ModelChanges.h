#pragma once
#include <QObject>

namespace kestrim::gui {

// Announces that a handler of some window ran, so that every window's view shows its model again:
// a handler of one window may change another (the directory chooser fills the main window's save
// box and the Options window's default directory).
class ModelChanges : public QObject {
    Q_OBJECT
  public:
    static ModelChanges& instance();
    void announce() { emit changed(); }

  signals:
    void changed();

  private:
    using QObject::QObject;
};

} // namespace kestrim::gui

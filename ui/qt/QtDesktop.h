#pragma once
#include "core/Desktop.h"

#include <QPointer>
#include <QWidget>

class QSoundEffect;

namespace kestrim::gui {

// The desktop on Qt: modal message boxes, the file dialog, the wait cursor, the help viewer and
// wave playback.
class QtDesktop : public Desktop {
public:
    explicit QtDesktop(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    void messageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
    void setWaitCursor(bool wait) override;
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;
    void showHelp(std::string_view helpFile) override;
    void playSound(std::string_view waveFile) override;
    void showProgress(const Progress& progress) override;

private:
    // Repaints the window while a run goes on; the user's input meanwhile is dropped, so that
    // no click queued during a run starts another one after it.
    void pumpWithoutInput();

    QPointer<QWidget> owner_;
    bool waiting_ = false;
    QObject* inputBlocker_ = nullptr;
    QSoundEffect* sound_ = nullptr;
};

} // namespace kestrim::gui

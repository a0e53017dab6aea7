#pragma once
#include "core/Desktop.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QDialog;
class QFileDialog;
class QSoundEffect;

namespace kestrim::gui {

// The dialog of a message box with an OK button: a plain message box, or, for a text taller than
// the screen, the same text in a scrolling area above the button.
std::unique_ptr<QDialog> makeMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                        MessageIcon icon);

// The open-file dialog for `request`: its title, directory and one filter that shows the
// request's filter name and matches its patterns.
void prepareOpenDialog(QFileDialog& dialog, const OpenFileRequest& request);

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

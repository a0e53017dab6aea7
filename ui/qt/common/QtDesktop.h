#pragma once
#include "ui/common/Desktop.h"

#include <QPointer>
#include <QSoundEffect>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QDialog;
class QFileDialog;

namespace kestrim::gui {

class HelpWindow;

// The property that marks the widget which stops long work (the Cancel of a run): it alone takes
// clicks while the work goes on, and Escape clicks it.
inline constexpr const char* stopsWorkProperty = "kestrimStopsWork";

// The dialog of a message box with an OK button: a plain message box, or, for a text taller than
// the screen, the same text in a scrolling area above the button.
std::unique_ptr<QDialog> makeMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                        MessageIcon icon);

// The open-file dialog for `request`: its title, directory and one filter that shows the
// request's filter name and matches its patterns.
void prepareOpenDialog(QFileDialog& dialog, const OpenFileRequest& request);

// The desktop on Qt: modal message boxes, the file dialog, the wait cursor, the help viewer,
// wave playback and the secondary windows.
class QtDesktop : public Desktop {
public:
    // Makes the view of a secondary window for its model, owned by `owner`; none for a model of
    // another type.
    using ViewFactory = std::function<QWidget*(WindowModel& model, QWidget* owner)>;

    explicit QtDesktop(QWidget* owner = nullptr) : owner_(owner) {}
    ~QtDesktop() override;
    void setOwner(QWidget* owner) { owner_ = owner; }
    // The view that shows the windows of this form name.
    void addView(std::string formName, ViewFactory factory);

    void messageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
    bool askYesNo(std::string_view text, std::string_view caption, MessageIcon icon) override;
    void setWaitCursor(bool wait) override;
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;
    void showHelp(std::string_view helpFile, std::string_view topic) override;
    void playSound(std::string_view waveFile) override;
    void showProgress(const RunProgress& progress) override;
    void showWindow(WindowModel& window, WindowMode mode) override;
    void closeWindow(WindowModel& window) override;
    void openInBrowser(std::string_view hostFile) override;
    void runLongWork(const std::function<void()>& work) override;
    void onWindowThread(const std::function<void()>& action) override;

private:
    int execAnswerable(QDialog& box);
    // Repaints the window while a run goes on; the user's input meanwhile is dropped, so that
    // no click queued during a run starts another one after it.
    void pumpWithoutInput();

    QPointer<QWidget> owner_;
    bool waiting_ = false;
    bool longWork_ = false; // runLongWork's loop is running
    QObject* inputBlocker_ = nullptr;
    std::map<QString, std::unique_ptr<QSoundEffect>> sounds_;
    std::map<std::string, ViewFactory, std::less<>> factories_;
    std::map<const WindowModel*, QPointer<QWidget>> views_;
    QPointer<HelpWindow> help_;
};

} // namespace kestrim::gui

#pragma once
#include "run/RunCaller.h"
#include "ui/messages/Message.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrim {

struct OpenFileRequest {
    std::string title;
    std::string filterName;       // shown, such as "HTML Files (*.htm)"
    std::string filterPatterns;   // matched, such as "*.htm; *.html"
    std::string initialDirectory; // host form; empty lets the dialog choose
    std::vector<std::string> history; // folders (host form) the dialog offers to go back to
};

// How a secondary window is shown: modeless leaves the window that opened it usable; modal
// returns only when the user has closed the new window.
enum class WindowMode { Modeless, Modal };

// The model of a secondary window (the Options window, the directory chooser, the credits
// window). The desktop finds the view that shows it by its form name.
class WindowModel {
public:
    virtual ~WindowModel() = default;
    virtual std::string_view formName() const = 0;
};

// Everything the program asks of the desktop around its windows. Texts that name files are in the
// host's own path form. The Qt view and the tests each supply one.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal box with an OK button; returns when the user has closed it.
    virtual void messageBox(std::string_view text, std::string_view caption, MessageIcon icon = MessageIcon::None) = 0;
    // Several boxes of one caption as one box: their texts in order, each on a line of its own.
    virtual void messageBoxes(const std::vector<std::string>& texts, std::string_view caption,
                              MessageIcon icon) {
        std::string joined;
        for (std::size_t i = 0; i < texts.size(); ++i)
            joined += (i == 0 ? "" : "\n") + texts[i];
        messageBox(joined, caption, icon);
    }
    void showMessage(const Message& message) { messageBox(message.text, message.caption, message.icon); }
    virtual void setWaitCursor(bool wait) = 0;
    // The common open-file dialog; nullopt when the user cancels. The path is in host form.
    virtual std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) = 0;
    // Shows the help file (host form) at the section named `topic`, without blocking the windows.
    virtual void showHelp(std::string_view helpFile, std::string_view topic) {
        (void)helpFile;
        (void)topic;
    }
    // Plays a wave file without waiting; a missing file plays nothing.
    virtual void playSound(std::string_view waveFile) { (void)waveFile; }
    virtual void showProgress(const RunProgress& progress) { (void)progress; }
    // Opens a file (host form) in the desktop's web browser; a desktop without one does nothing.
    virtual void openInBrowser(std::string_view hostFile) { (void)hostFile; }
    // Runs work that takes a while (decoding and encoding one large picture) and returns when it is
    // done; a window meanwhile keeps painting and takes no input. The work must not touch what a
    // window shows. An exception of the work comes out of this call.
    virtual void runLongWork(const std::function<void()>& work) { work(); }
    // Shows a secondary window; one already open comes to the front. A desktop without a view for
    // the window shows nothing.
    virtual void showWindow(WindowModel& window, WindowMode mode) {
        (void)window;
        (void)mode;
    }
    // Closes the window's view; one not shown stays as it is.
    virtual void closeWindow(WindowModel& window) { (void)window; }
};

inline void showHourglass(Desktop& desktop) { desktop.setWaitCursor(true); }
inline void restoreCursor(Desktop& desktop) { desktop.setWaitCursor(false); }

} // namespace kestrim

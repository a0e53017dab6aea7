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
    // A modal box with the buttons Yes and No; true for Yes. Closing the box is No, and so is a
    // desktop that cannot ask: the question is always whether to do something that cannot be undone.
    virtual bool askYesNo(std::string_view text, std::string_view caption, MessageIcon icon) {
        (void)text;
        (void)caption;
        (void)icon;
        return false;
    }
    bool ask(const Message& question) { return askYesNo(question.text, question.caption, question.icon); }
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
    // Runs work that takes a while (decoding and encoding one large picture, a whole run) and
    // returns when it is done; a window meanwhile keeps painting, can be moved and resized, and takes
    // no input but for the control that stops the work (and Escape, which clicks it). The work must
    // not touch what a window shows but through onWindowThread. An exception of the work comes out
    // of this call.
    virtual void runLongWork(const std::function<void()>& work) { work(); }
    // Runs `action` on the windows' thread and returns when it has run: how long work hands over
    // what it tells and asks. An exception of the action comes out of this call.
    virtual void onWindowThread(const std::function<void()>& action) { action(); }
    // Shows a secondary window; one already open comes to the front. A desktop without a view for
    // the window shows nothing.
    virtual void showWindow(WindowModel& window, WindowMode mode) {
        (void)window;
        (void)mode;
    }
    // Closes the window's view; one not shown stays as it is.
    virtual void closeWindow(WindowModel& window) { (void)window; }
};

// How far long work has come, as the progress bar and the window's title show it
// ("Replacement pass: image 3 of 40"); "" when the work is over.
inline std::string progressText(const RunProgress& progress) {
    if (progress.stage.empty() || progress.total == 0)
        return progress.stage;
    return progress.stage + ": " + progress.item + " " + std::to_string(progress.done) + " of " +
           std::to_string(progress.total);
}

inline void showHourglass(Desktop& desktop) { desktop.setWaitCursor(true); }
inline void restoreCursor(Desktop& desktop) { desktop.setWaitCursor(false); }

} // namespace kestrim

#pragma once
#include "ui/common/Desktop.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kestrim::test {

struct ShownWindow {
    std::string formName;
    WindowMode mode = WindowMode::Modeless;
    bool operator==(const ShownWindow&) const = default;
};

struct RecordedMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
};

// A desktop for tests: records every message box, question and cursor change, answers the
// open-file dialog (nullopt is a cancel) and the questions from a script, and records what the
// program asked of the dialog and which windows it showed.
class ScriptedDesktop : public Desktop {
public:
    void messageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
    // Recorded, and answered from yesNoAnswers (No once they are used up).
    bool askYesNo(std::string_view text, std::string_view caption, MessageIcon icon) override;
    void setWaitCursor(bool wait) override;
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;
    // Recorded as the file, "#" and the topic.
    void showHelp(std::string_view helpFile, std::string_view topic) override {
        helpShown.push_back(std::string(helpFile) + "#" + std::string(topic));
    }
    void playSound(std::string_view waveFile) override { soundsPlayed.emplace_back(waveFile); }
    void showProgress(const RunProgress& progress) override;
    void openInBrowser(std::string_view hostFile) override { filesOpened.emplace_back(hostFile); }
    void showWindow(WindowModel& window, WindowMode mode) override {
        windowsShown.push_back({std::string(window.formName()), mode});
    }
    void closeWindow(WindowModel& window) override { windowsClosed.emplace_back(window.formName()); }

    // Captions of the recorded boxes, in order.
    std::vector<std::string> captions() const;

    std::vector<RecordedMessage> messages;
    std::vector<RecordedMessage> questions;
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<std::string>> openFileAnswers;
    std::vector<OpenFileRequest> openFileRequests;
    std::vector<std::string> helpShown;
    std::vector<std::string> soundsPlayed;
    std::vector<RunProgress> progressShown;
    std::vector<ShownWindow> windowsShown;
    std::vector<std::string> windowsClosed;
    std::vector<std::string> filesOpened; // in the browser
    bool waitCursor = false;
    // Memory runs out at the progress report with this number (counted from 1) or in the box with
    // this caption; 0 and "" never.
    std::size_t outOfMemoryAtProgress = 0;
    std::string outOfMemoryAtCaption;
    // What the user does while a report of progress is on show (a click on Cancel); empty: nothing.
    std::function<void(const RunProgress&)> duringProgress;
    int hourglassCount = 0;
};

} // namespace kestrim::test

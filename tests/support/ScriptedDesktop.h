#pragma once
#include "core/Desktop.h"

#include <deque>
#include <string>
#include <vector>

namespace kestrim::test {

struct RecordedMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
};

// A desktop for tests: records every message box and cursor change, answers the open-file dialog
// from a script (nullopt is a cancel), and records what the program asked of the dialog.
class ScriptedDesktop : public Desktop {
public:
    void messageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
    void setWaitCursor(bool wait) override;
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;
    void showHelp(std::string_view helpFile) override { helpShown.emplace_back(helpFile); }
    void playSound(std::string_view waveFile) override { soundsPlayed.emplace_back(waveFile); }
    void showProgress(const Progress& progress) override { progressShown.push_back(progress); }

    // Captions of the recorded boxes, in order.
    std::vector<std::string> captions() const;

    std::vector<RecordedMessage> messages;
    std::deque<std::optional<std::string>> openFileAnswers;
    std::vector<OpenFileRequest> openFileRequests;
    std::vector<std::string> helpShown;
    std::vector<std::string> soundsPlayed;
    std::vector<Progress> progressShown;
    bool waitCursor = false;
    int hourglassCount = 0;
};

} // namespace kestrim::test

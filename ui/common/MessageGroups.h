#pragma once
#include "ui/common/Desktop.h"

#include <string>
#include <vector>

namespace kestrim {

// The main window's desktop: passes everything on to the real one, except that while a group is
// open (a run), boxes of one caption that follow each other are held and then shown as one box
// that lists their texts in order. A run that meets the same trouble on many pages so asks for
// one OK, not one per page. A held box is shown when a box of another caption comes, before the
// user is asked anything else, and when the outermost group ends.
class MessageGroups : public Desktop {
  public:
    explicit MessageGroups(Desktop& shown) : shown_(shown) {}

    void begin() { ++depth_; }
    // Ends a group; the end of the outermost shows what is held. What showing it throws comes out.
    void end();

    void messageBox(std::string_view text, std::string_view caption,
                    MessageIcon icon = MessageIcon::None) override;
    void messageBoxes(const std::vector<std::string>& texts, std::string_view caption,
                      MessageIcon icon) override;
    bool askYesNo(std::string_view text, std::string_view caption, MessageIcon icon) override;
    void setWaitCursor(bool wait) override { shown_.setWaitCursor(wait); }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;
    void showHelp(std::string_view helpFile, std::string_view topic) override {
        shown_.showHelp(helpFile, topic);
    }
    void playSound(std::string_view waveFile) override { shown_.playSound(waveFile); }
    void showProgress(const RunProgress& progress) override { shown_.showProgress(progress); }
    void openInBrowser(std::string_view hostFile) override { shown_.openInBrowser(hostFile); }
    void runLongWork(const std::function<void()>& work) override { shown_.runLongWork(work); }
    void onWindowThread(const std::function<void()>& action) override { shown_.onWindowThread(action); }
    void showWindow(WindowModel& window, WindowMode mode) override;
    void closeWindow(WindowModel& window) override { shown_.closeWindow(window); }

  private:
    void showHeld();

    Desktop& shown_;
    int depth_ = 0;
    std::vector<std::string> held_; // texts of the held box, in order
    std::string caption_;
    MessageIcon icon_ = MessageIcon::None;
};

// Holds a group of boxes open for a scope. A group left by an exception shows what it holds on the
// way out, as far as that can be done; `end` shows it where a failure to show it can be handled.
class MessageGroup {
  public:
    explicit MessageGroup(MessageGroups& groups) : groups_(groups) { groups_.begin(); }
    ~MessageGroup();
    MessageGroup(const MessageGroup&) = delete;
    MessageGroup& operator=(const MessageGroup&) = delete;
    void end();

  private:
    MessageGroups& groups_;
    bool ended_ = false;
};

} // namespace kestrim

#pragma once
#include "core/Desktop.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestrim::batch {

// The desktop of the companion command: every message box becomes one line "Caption: text" on the
// error stream (line breaks inside the text printed as " | "), and the open-file dialog answers
// with the index file given on the command line.
class BatchDesktop : public Desktop {
public:
    BatchDesktop(std::ostream& messages, std::string indexFile)
        : messages_(messages), indexFile_(std::move(indexFile)) {}

    void messageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
    // A window's one box for several texts of one caption is a line per text here, as each alone.
    void messageBoxes(const std::vector<std::string>& texts, std::string_view caption,
                      MessageIcon icon) override {
        for (const std::string& text : texts)
            messageBox(text, caption, icon);
    }
    void setWaitCursor(bool) override {}
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;

    // Boxes with this caption are kept (for lastMessage) but not printed.
    void holdBack(std::string caption) { heldBack_.push_back(std::move(caption)); }

    // The text of the latest box with this caption.
    std::optional<std::string> lastMessage(std::string_view caption) const;

private:
    std::ostream& messages_;
    std::string indexFile_;
    std::vector<std::pair<std::string, std::string>> shown_; // caption, text
    std::vector<std::string> heldBack_;
};

// The one-line form of a message text.
std::string singleLine(std::string_view text);

} // namespace kestrim::batch

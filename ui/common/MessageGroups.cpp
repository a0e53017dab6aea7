/*
 * Texts raised while a group is open collect in held_ and leave through showHeld as one box; with
 * no group open they go straight to the real desktop. held_ carries texts of one caption and icon
 * at a time, so a single stored pair describes them. MessageGroup ties begin and end to a scope.
 */
#include "ui/common/MessageGroups.h"

namespace kestrim {

void MessageGroups::end() {
    // With two groups open, the depth goes 2, 1, 0 and the second end shows the boxes; an end
    // without a begin does nothing.
    if (depth_ > 0 && --depth_ == 0)
        showHeld();
}

void MessageGroups::messageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
    if (depth_ == 0) {
        shown_.messageBox(text, caption, icon);
        return;
    }
    // Has to run before caption_ and icon_ are overwritten, since showHeld reads them for the
    // older texts.
    if (!held_.empty() && (caption != caption_ || icon != icon_))
        showHeld();
    caption_ = caption;
    icon_ = icon;
    held_.emplace_back(text);
}

void MessageGroups::messageBoxes(const std::vector<std::string>& texts, std::string_view caption,
                                 MessageIcon icon) {
    if (depth_ == 0) {
        shown_.messageBoxes(texts, caption, icon);
        return;
    }
    for (const std::string& text : texts)
        messageBox(text, caption, icon);
}

void MessageGroups::showHeld() {
    if (held_.empty())
        return;
    // Taken first: a box that cannot be shown is not shown again with the next one.
    const std::vector<std::string> texts = std::move(held_);
    held_.clear();
    if (texts.size() == 1)
        shown_.messageBox(texts.front(), caption_, icon_);
    else
        shown_.messageBoxes(texts, caption_, icon_);
}

bool MessageGroups::askYesNo(std::string_view text, std::string_view caption, MessageIcon icon) {
    showHeld();
    return shown_.askYesNo(text, caption, icon);
}

std::optional<std::string> MessageGroups::chooseOpenFile(const OpenFileRequest& request) {
    showHeld();
    return shown_.chooseOpenFile(request);
}

void MessageGroups::showWindow(WindowModel& window, WindowMode mode) {
    showHeld();
    shown_.showWindow(window, mode);
}

MessageGroup::~MessageGroup() {
    if (ended_)
        return;
    try {
        groups_.end();
    } catch (...) {
        // Nothing more can be told on the way out.
    }
}

void MessageGroup::end() {
    if (ended_)
        return;
    // Set before the call: if showing throws, the destructor must not end the group again.
    ended_ = true;
    groups_.end();
}

} // namespace kestrim

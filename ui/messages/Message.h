#pragma once
#include <string>

namespace kestrim {

enum class MessageIcon { None, Information, Exclamation };

// A message box's content: its text, its caption ("" shows the application's title) and its icon.
struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    bool operator==(const Message&) const = default;
};

} // namespace kestrim

/*
 * Stands in for a screen: message boxes are recorded and, unless their caption is held back,
 * printed as one line each, and the open dialog is answered from a stored path.
 */
#include "batch/BatchDesktop.h"

#include <algorithm>

namespace kestrim::batch {

// "a\r\nb" and "a\nb" both become "a | b"; a '\r' without '\n' after it is copied as it is.
std::string singleLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += " | ";
            ++i;
        } else if (text[i] == '\n') {
            out += " | ";
        } else {
            out += text[i];
        }
    }
    return out;
}

void BatchDesktop::messageBox(std::string_view text, std::string_view caption, MessageIcon) {
    // Recorded before the held-back test, so lastMessage also finds boxes that were not printed.
    shown_.emplace_back(std::string(caption), std::string(text));
    if (std::find(heldBack_.begin(), heldBack_.end(), caption) != heldBack_.end())
        return;
    messages_ << (caption.empty() ? std::string_view("kestrim") : caption) << ": " << singleLine(text) << '\n';
    messages_.flush();
}

std::optional<std::string> BatchDesktop::lastMessage(std::string_view caption) const {
    // Searched from the newest box back.
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->first == caption)
            return it->second;
    return std::nullopt;
}

std::optional<std::string> BatchDesktop::chooseOpenFile(const OpenFileRequest&) {
    if (indexFile_.empty())
        return std::nullopt;
    return indexFile_;
}

} // namespace kestrim::batch

/*
 * Turns run events into one-line messages on the stream given to the constructor. tell() gets the
 * text from messageFor(), keeps that of a site report for the command to fetch, and passes on to
 * print() whatever is not held back.
 */
#include "batch/BatchEvents.h"

#include "platform/StopSignals.h"
#include "ui/messages/RunMessages.h"

namespace kestrim::batch {

std::string singleLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CRLF pair counts as one break, so "a\r\nb" becomes "a | b"; a lone '\r' is copied as
        // it is.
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

void BatchEvents::tell(const RunEvent& event) {
    const auto message = messageFor(event);
    if (!message)
        return;
    const bool isReport = std::holds_alternative<events::SiteBusted>(event);
    if (isReport)
        report_ = message->text;
    if (!isReport || printReport_)
        print(*message);
}

bool BatchEvents::stopRequested() { return platform::stopSignalled(); }

void BatchEvents::print(const Message& message) {
    messages_ << (message.caption.empty() ? std::string_view("kestrim") : std::string_view(message.caption))
              << ": " << singleLine(message.text) << '\n';
    // Flushed line by line, so that messages show up while a long run is still going.
    messages_.flush();
}

} // namespace kestrim::batch

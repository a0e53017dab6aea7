#pragma once
#include "core/RunEvents.h"
#include "core/RunFailure.h"
#include "ui/messages/Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the window shows, and the batch command prints, for each event of opening and slimming a
// site: the one wording of every such message.
namespace kestrim {

// The message box for the event; nullopt for the events that are no message (a pass starting, a
// row dropped from the list, a converted file's name).
std::optional<Message> messageFor(const RunEvent& event);

// The box that lists what failed during a run ("Kestrim Errors").
Message runFailuresMessage(const RunFailures& failures);

// The text of the "Site Busted!" report.
std::string siteReportText(std::int64_t totalBytes, const std::vector<std::string>& outsideImages);

// Why the text of the mark size box cannot be used as a mark; "" when it is a number (a decimal
// comma read as a point) over 0 that fits the comparison.
std::string markSizeRefusal(std::string_view text);
// Why a speed text cannot be used; "" for a number over 0.
std::string speedRefusal(std::string_view text);
// The box for either refusal.
Message figureRefusalMessage(const std::string& refusal);

// A compression factor typed into an "Other" box: a whole number from 1 to 100.
bool isWholeQuality(const std::string& text);

} // namespace kestrim

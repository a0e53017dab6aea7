#pragma once
#include "core/SiteWindow.h"

#include <string>
#include <string_view>

namespace kestrim::scan {

inline constexpr int enterKeyCode = 13;

// Why the text of the mark size box cannot be used as a mark, as the message that says so; ""
// when it is a number (a decimal comma read as a point) over 0 that fits the comparison.
std::string markSizeRefusal(std::string_view text);
// The mark size box holds a usable mark; otherwise its message box is shown.
bool markSizeAccepted(SiteWindow& window);

// The mark size box: leaving it (or Enter) relists with the new mark when it is accepted.
void markSizeLostFocus(SiteWindow& window);
void markSizeKeyPress(SiteWindow& window, int keyCode);

// Why a speed text cannot be used, as the message that says so; "" for a number over 0.
std::string speedRefusal(std::string_view text);

// The speed list: choosing an item, or Enter after typing one, refreshes the estimate of a loaded
// site; a speed that is no number over 0 is refused with a message.
void speedClick(SiteWindow& window);
void speedKeyPress(SiteWindow& window, int keyCode);
// The user is typing a speed: the estimate follows the text while it is a usable speed, and the
// time is left empty while it is not (the message waits for Enter).
void speedEdited(SiteWindow& window);

} // namespace kestrim::scan

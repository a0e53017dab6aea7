#pragma once
#include "core/SiteWindow.h"

namespace kestrim::scan {

inline constexpr int enterKeyCode = 13;

// The mark size box: leaving it (or Enter) relists with the new mark when its text starts with a
// number over 0, otherwise tells the user the size must be greater than zero.
void markSizeLostFocus(SiteWindow& window);
void markSizeKeyPress(SiteWindow& window, int keyCode);

// The speed list: choosing an item, or Enter after typing one, refreshes the estimate of a loaded
// site.
void speedClick(SiteWindow& window);
void speedKeyPress(SiteWindow& window, int keyCode);

} // namespace kestrim::scan

#pragma once

namespace kestrim::gui {

class QtDesktop;

// Tells the desktop which view shows each secondary window.
void addWindowViews(QtDesktop& desktop);

} // namespace kestrim::gui

/*
 * Keeps one of three tabs selected and calls the click handler on a change, including one that
 * setVisible causes by hiding the selected tab.
 */
#include "ui/common/TabControl.h"

namespace kestrim {

TabControl::TabControl(std::array<std::string, 3> captions, std::function<void()> onClick)
    : onClick_(std::move(onClick)) {
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        tabs_[i].caption = std::move(captions[i]);
}

void TabControl::select(int n) {
    if (n < 0 || n >= static_cast<int>(tabs_.size()) || n == selected_)
        return;
    // Changed before the handler runs, so that selected() already gives the new tab.
    selected_ = n;
    if (onClick_)
        onClick_();
}

void TabControl::setVisible(int n, bool visible) {
    // An n outside 0 to 2 throws here, whereas select ignores it.
    tabs_.at(static_cast<std::size_t>(n)).visible = visible;
    if (visible || n != selected_)
        return;
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (tabs_[static_cast<std::size_t>(i)].visible) {
            select(i);
            return;
        }
    }
}

void TabControl::setEnabled(int n, bool enabled) { tabs_.at(static_cast<std::size_t>(n)).enabled = enabled; }

} // namespace kestrim

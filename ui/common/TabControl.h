#pragma once
#include <array>
#include <functional>
#include <string>

namespace kestrim {

// The three-tab control of the main window. Every change of the selected tab, by the user or by
// code, runs the click handler given at construction.
class TabControl {
public:
    struct Tab {
        std::string caption;
        bool visible = true;
        bool enabled = true;
    };

    TabControl(std::array<std::string, 3> captions, std::function<void()> onClick);

    int selected() const { return selected_; }
    const Tab& tab(int n) const { return tabs_.at(static_cast<std::size_t>(n)); }
    void select(int n);
    // Hiding the selected tab moves the selection to the first visible tab.
    void setVisible(int n, bool visible);
    void setEnabled(int n, bool enabled);

private:
    std::array<Tab, 3> tabs_;
    int selected_ = 0;
    std::function<void()> onClick_;
};

} // namespace kestrim

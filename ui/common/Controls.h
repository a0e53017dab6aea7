#pragma once
#include "core/SharedText.h"

#include <cstddef>
#include <string>
#include <vector>

// Toolkit-free state of the window controls. A view shows these and forwards the user's actions to
// the window model's handlers; the model changes them only through its handlers.
namespace kestrim {

struct TextBox {
    std::string text;
    bool enabled = true;
    bool visible = true;
    std::size_t selectionStart = 0;
    std::size_t selectionLength = 0;
    unsigned selections = 0; // selections made from code, so that a view applies each once
    void selectAll() {
        selectionStart = 0;
        selectionLength = text.size();
        ++selections;
    }
};

struct CheckBox {
    std::string caption;
    bool checked = false;
    bool enabled = true;
};

struct Label {
    std::string caption;
    std::string tag;
    bool visible = true;
    bool enabled = true;
};

struct Button {
    std::string caption;
    bool enabled = true;
};

// How far long work has come: `value` of `maximum` (0: no measure, the bar only moves), with the
// text the bar shows.
struct ProgressBar {
    int value = 0;
    int maximum = 0;
    std::string text;
    bool visible = false;
};

// One option button of a group; the window that holds the group keeps one of them selected.
struct OptionButton {
    std::string caption;
    bool selected = false;
    bool enabled = true;
};

struct OptionGroup {
    std::vector<std::string> captions;
    int selected = 0;
};

// A picture box or panel: its place and size in pixels within its container, and whether it shows.
struct Picture {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    int right() const { return left + width; }
};

// A repeating timer on the user-interface thread: the view runs it while it is enabled and calls
// the model's tick handler at every interval.
struct Timer {
    int intervalMs = 0;
    bool enabled = false;
};

struct ComboBox {
    std::vector<std::string> items;
    std::string text;
};

// A multi-select list box: one line per entry, each selected or not, each with a number of the
// program's own (its item data). Lines share their text: a site lists one file once for every
// page that uses it.
struct ListBox {
    std::vector<SharedText> lines;
    std::vector<bool> selected;
    std::vector<std::size_t> itemData;
    std::string tag;
    void clear() {
        lines.clear();
        selected.clear();
        itemData.clear();
    }
    void add(SharedText line, bool isSelected = false, std::size_t data = 0) {
        lines.push_back(std::move(line));
        selected.push_back(isSelected);
        itemData.push_back(data);
    }
};

} // namespace kestrim

#pragma once
#include "core/Desktop.h"

#include <string>

namespace kestrim {

// The Options window, opened from the main window's toolbar without blocking it. Its controls and
// handlers come with the window itself.
class OptionsWindowModel : public WindowModel {
public:
    std::string_view formName() const override { return "frmOption"; }
    std::string caption = "Options";
};

} // namespace kestrim

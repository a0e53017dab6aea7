#pragma once
#include "core/Desktop.h"

#include <string>

namespace kestrim {

// The hidden credits window, opened from the logo strip without blocking the main window. Its
// animation comes with the window itself.
class CreditsWindowModel : public WindowModel {
public:
    std::string_view formName() const override { return "frmEgg"; }
    std::string caption = "Stuff";
};

} // namespace kestrim

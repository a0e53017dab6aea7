#pragma once
#include "ui/common/Desktop.h"

#include <string>
#include <string_view>

namespace kestrim {

// The section of the help file that the toolbar's Help button opens.
inline constexpr std::string_view helpContentsTopic = "contents";

// The message for a help file that cannot be read, naming it in host form.
std::string missingHelpText(const std::string& hostPath);

// Shows the help file (system form) at its contents, or says that it cannot be read.
void openHelpContents(Desktop& desktop, const std::string& helpPath);

} // namespace kestrim

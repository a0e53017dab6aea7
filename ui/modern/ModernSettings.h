#pragma once
#include "core/ModernChoices.h"

#include <string_view>

namespace kestrim {

// The settings section of the modern choices; each key holds "on" or "off", and only exactly "on"
// is on.
inline constexpr std::string_view modernSection = "Modern";

ModernChoices readModernChoices();
void writeModernChoices(const ModernChoices& choices);

} // namespace kestrim

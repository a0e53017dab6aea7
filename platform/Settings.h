#pragma once
#include <string>
#include <string_view>

// The settings store: the INI file at appPaths().settingsPath, sections "General" and "Animations".
namespace kestrim::platform {

// The stored value (at most 249 characters), or the empty text when file, section or key is missing.
std::string readSetting(std::string_view section, std::string_view key);
// Stores the value, creating file, section and key; an empty value deletes the key. Never reports.
void writeSetting(std::string_view section, std::string_view key, std::string_view value);

} // namespace kestrim::platform

#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The settings store: the INI file at appPaths().settingsPath, sections "General" and "Animations".
namespace kestrim::platform {

inline constexpr std::size_t settingValueLimit = 249;

// The stored value (at most settingValueLimit characters), or the empty text when file, section or
// key is missing.
std::string readSetting(std::string_view section, std::string_view key);
// The value reads back as it is written: not too long, on one line, no blank at either end.
bool storableSetting(std::string_view value);
// Stores the value, creating file, section and key; an empty value deletes the key. Never reports.
void writeSetting(std::string_view section, std::string_view key, std::string_view value);

} // namespace kestrim::platform

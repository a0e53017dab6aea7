/*
 * Reads and writes single settings in the profile file at appPaths().settingsPath; without such a
 * path, reads give empty text and writes do nothing. writeSetting does not ask storableSetting, so
 * a caller who needs the value back unchanged asks it first.
 */
#include "platform/Settings.h"

#include "platform/AppPaths.h"
#include "platform/ProfileFile.h"

#include <optional>

namespace kestrim::platform {

namespace {
// One more than the limit, because readProfileString copies at most bufferSize - 1 characters: 250
// lets a value of 249 through whole.
constexpr int settingBufferSize = static_cast<int>(settingValueLimit) + 1;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

std::string readSetting(std::string_view section, std::string_view key) {
    const std::string& file = appPaths().settingsPath;
    if (file.empty())
        return {};
    std::string buffer;
    int length = platform::readProfileString(section, key, "", buffer, settingBufferSize, file);
    return length > 0 ? buffer.substr(0, static_cast<std::size_t>(length)) : std::string();
}

bool storableSetting(std::string_view value) {
    return value.size() <= settingValueLimit && value.find_first_of("\r\n") == std::string_view::npos &&
           (value.empty() || (!isBlank(value.front()) && !isBlank(value.back())));
}

void writeSetting(std::string_view section, std::string_view key, std::string_view value) {
    const std::string& file = appPaths().settingsPath;
    if (file.empty())
        return;
    std::optional<std::string_view> stored;
    if (!value.empty())
        stored = value;
    platform::writeProfileString(section, key, stored, file);
}

} // namespace kestrim::platform

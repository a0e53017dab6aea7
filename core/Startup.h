#pragma once
#include <string>

namespace kestrim {

struct StartupResult {
    bool showSplashAnimation = false;
    bool settingsMovedToUserData = false; // the program's directory could not be written
    // The settings file is too large to be read: every setting takes its default and the file
    // is left as it is (settingsTooLargeText tells the user).
    bool settingsFileTooLarge = false;
};

// The message for a settings file too large to be read, naming it in host form.
std::string settingsTooLargeText(const std::string& settingsPath);

// Sets appDir, settingsPath and the help file path from the program's directory (host form).
void fixAppPaths(const std::string& programDirectory);

// Fixes appDir, settingsPath and the help file path from the program's directory (host form),
// creates the settings file with its two animation switches when it is missing, and tells whether
// the splash plays its animation. When the program's directory cannot be written (an installed
// copy) the settings file lives in `userDataDirectory` (host form) instead.
StartupResult startUp(const std::string& programDirectory, const std::string& userDataDirectory);

} // namespace kestrim

#pragma once
#include <string>

namespace kestrim {

struct StartupResult {
    bool showSplashAnimation = false;
    bool settingsMovedToUserData = false; // the program's directory could not be written
};

// Fixes appDir, settingsPath and the help file path from the program's directory (host form),
// creates the settings file with its two animation switches when it is missing, and tells whether
// the splash plays its animation. When the program's directory cannot be written (an installed
// copy) the settings file lives in `userDataDirectory` (host form) instead.
StartupResult startUp(const std::string& programDirectory, const std::string& userDataDirectory);

} // namespace kestrim

#pragma once
#include <string>
#include <string_view>

namespace kestrim {

struct StartupResult {
    bool showSplashAnimation = false;
    // The settings file is in the user's own settings directory: the program is installed, or its
    // directory cannot be written.
    bool settingsMovedToUserData = false;
    bool installed = false; // appDir is the installed data directory
    // The settings file is too large to be read: every setting takes its default and the file
    // is left as it is (settingsTooLargeText tells the user).
    bool settingsFileTooLarge = false;
};

// The message for a settings file too large to be read, naming it in host form.
std::string settingsTooLargeText(const std::string& settingsPath);

// Sets appDir, settingsPath and the help file path from the program's directory (host form).
void fixAppPaths(const std::string& programDirectory);

// The data directory (help, pictures, sounds) of an installed program, from its bin directory, as
// the install puts them: "../share/kestrim" with the usual directories.
std::string_view installedDataRelative();

// Fixes appDir, settingsPath and the help file path from the program's directory (host form),
// creates the settings file with its two animation switches when it is missing, and tells whether
// the splash plays its animation. An installed program (its data directory lies where the install
// puts it) takes appDir from that data directory and never writes there or beside itself; it and a
// program whose directory cannot be written keep the settings file in `userDirectory` (host form).
StartupResult startUp(const std::string& programDirectory, const std::string& userDirectory);

} // namespace kestrim

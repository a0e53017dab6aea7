#pragma once
#include <string>

namespace kestrim::platform {

// Process-wide values fixed once at start-up (system path form).
struct AppPaths {
    std::string appDir;       // the program's own directory, ending in a backslash
    std::string settingsPath; // the settings file; empty means no settings file at all
    std::string helpPath;     // the help file beside the program
};

AppPaths& appPaths();

} // namespace kestrim::platform

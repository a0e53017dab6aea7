/*
 * Fixes the program's paths in one shared AppPaths object at launch, settling where the settings
 * file lives before testing for it, because that file's presence decides whether the splash switch
 * is read or both animation switches are written as on.
 */
#include "core/Startup.h"

#include "core/AppPaths.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "platform/FileSystem.h"
#include "platform/HostPath.h"

#include <filesystem>

namespace kestrim {

bool debugMode = false;

AppPaths& appPaths() {
    // Built on the first call; later calls return the same object, so what startUp sets is seen by
    // whoever asks afterwards.
    static AppPaths paths;
    return paths;
}

namespace {

std::string withSeparator(std::string dir) {
    if (!endsInSeparator(dir))
        dir += '\\';
    return dir;
}

} // namespace

StartupResult startUp(const std::string& programDirectory, const std::string& userDataDirectory) {
    StartupResult result;
    debugMode = false;
    AppPaths& paths = appPaths();
    paths.appDir = withSeparator(platform::toSystemPath(programDirectory));
    paths.helpPath = paths.appDir + "Kestrim.hlp";
    paths.settingsPath = paths.appDir + "Kestrim.ini";
    if (!platform::directoryWritable(programDirectory) && !userDataDirectory.empty()) {
        std::error_code ec;
        // The error_code overload reports a failed creation through ec instead of throwing.
        std::filesystem::create_directories(userDataDirectory, ec);
        paths.settingsPath = withSeparator(platform::toSystemPath(userDataDirectory)) + "Kestrim.ini";
        result.settingsMovedToUserData = true;
    }
    if (fileExists(paths.settingsPath)) {
        result.showSplashAnimation = readSetting("Animations", "Splash") == "on";
    } else {
        result.showSplashAnimation = true;
        writeSetting("Animations", "Splash", "on");
        writeSetting("Animations", "Main", "on");
    }
    return result;
}

} // namespace kestrim

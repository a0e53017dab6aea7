/*
 * Settles where the program finds its data and keeps its settings, then prepares the settings file
 * for this run. startUp() looks for the installed data directory, lets fixAppPaths() fill the
 * shared platform::appPaths() record, and may then point settingsPath at the user's directory. The
 * settings file is examined after that, because its path has to be final by then. The outcome goes
 * back to the caller in a StartupResult.
 */
#include "ui/program/Startup.h"

#include "platform/AppPaths.h"
#include "core/Paths.h"
#include "platform/Settings.h"
#include "platform/DiskFiles.h"
#include "platform/HostSystem.h"
#include "platform/HostPath.h"
#include "platform/PreviewFiles.h"
#include "platform/ProfileFile.h"

#include <filesystem>

namespace kestrim {

namespace {

std::string withSeparator(std::string dir) {
    if (!endsInSeparator(dir))
        dir += '\\';
    return dir;
}

// The installed data directory beside the program's bin directory (host form); empty when the
// program is not installed (a build tree).
std::string installedDataDirectory(const std::string& programDirectory) {
    if (programDirectory.empty())
        return {};
    // The join is normalised as text: "/opt/kestrim/bin" with "../share/kestrim" gives
    // "/opt/kestrim/share/kestrim". The disk is asked just once, whether that directory exists.
    const std::string data =
        (std::filesystem::path(programDirectory) / installedDataRelative()).lexically_normal().string();
    return platform::DiskFiles().isDirectory(platform::toSystemPath(data)) ? data : std::string();
}

} // namespace

std::string settingsTooLargeText(const std::string& settingsPath) {
    return "The settings file " + platform::toHostPath(settingsPath) + " is larger than " +
           std::to_string(platform::profileFileByteLimit >> 20) +
           " MB, so Kestrim does not read it and works with its default settings.\n"
           "The file is left as it is: settings changed now are not saved.";
}

void fixAppPaths(const std::string& programDirectory) {
    platform::AppPaths& paths = platform::appPaths();
    // The separator has to be there because file names are appended to appDir directly, here and
    // in artwork().
    paths.appDir = withSeparator(platform::toSystemPath(programDirectory));
    paths.helpPath = paths.appDir + "Kestrim.hlp";
    paths.settingsPath = paths.appDir + "Kestrim.ini";
}

std::string_view installedDataRelative() { return KESTRIM_INSTALLED_DATA; }

StartupResult startUp(const std::string& programDirectory, const std::string& userDirectory) {
    StartupResult result;
    const std::string installedData = installedDataDirectory(programDirectory);
    result.installed = !installedData.empty();
    // Comes before the move to the user's directory below, since fixAppPaths() sets settingsPath
    // beside the data and would undo it.
    fixAppPaths(result.installed ? installedData : programDirectory);
    platform::AppPaths& paths = platform::appPaths();
    if ((result.installed || !platform::directoryWritable(programDirectory)) && !userDirectory.empty()) {
        // With an error code a failure does not throw; startup goes on with the user's path either
        // way.
        std::error_code ec;
        std::filesystem::create_directories(userDirectory, ec);
        paths.settingsPath = withSeparator(platform::toSystemPath(userDirectory)) + "Kestrim.ini";
        result.settingsMovedToUserData = true;
    }
    // The size is tested first, so an oversized file reaches neither the read nor the writes
    // below.
    if (platform::profileFileTooLarge(paths.settingsPath)) {
        result.settingsFileTooLarge = true;
        result.showSplashAnimation = false; // the missing value's meaning
    } else if (fileExists(platform::DiskFiles(), paths.settingsPath)) {
        result.showSplashAnimation = platform::readSetting("Animations", "Splash") == "on";
    } else {
        result.showSplashAnimation = true;
        platform::writeSetting("Animations", "Splash", "on");
        platform::writeSetting("Animations", "Main", "on");
    }
    platform::removeLeftPreviews(); // a killed program's preview copy
    return result;
}

} // namespace kestrim

#pragma once
#include <string>
#include <string_view>

// The program reasons about paths in the system form: drive letter, colon, backslashes
// ("C:\site\index.htm"). This is the one place where that form meets the host's own.
// On Linux the drive C: is the root "/"; other drive letters name nothing and are kept as written.
// On Windows both forms are the same.
namespace kestrim::platform {

// System form to host form, for file access and for everything a person sees.
std::string toHostPath(std::string_view systemPath);

// Host form (typed by a person, chosen in a dialog, stored in the settings) to system form.
std::string toSystemPath(std::string_view hostPath);

// True when the system path lies on a drive that the host maps (on Linux only C:) or is relative.
bool isMappedPath(std::string_view systemPath);

} // namespace kestrim::platform

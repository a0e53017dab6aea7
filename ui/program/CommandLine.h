#pragma once
#include <string>
#include <vector>

namespace kestrim {

// What the program's arguments ask for: the window, with or without a page to open, or one of the
// texts printed without a window.
struct CommandLine {
    enum class Action { Run, Help, Version, Fail };
    Action action = Action::Run;
    std::string path;    // the page to open, absolute host form; empty for none
    std::string problem; // why the arguments were refused (Fail)
};

// Reads the arguments after the program's name. PATH is a host path (relative ones are taken from
// `currentDirectory`, host form) or a file: URI as desktops pass it. --help and --version win
// wherever they stand; Qt's own options (-platform, -style, ...) are left to Qt.
CommandLine parseCommandLine(const std::vector<std::string>& args, const std::string& currentDirectory);

std::string usageText();
std::string versionText();

} // namespace kestrim

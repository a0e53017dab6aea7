/*
 * Ties a preview copy to its process through the file name alone: previewFilePath writes the
 * process number into it, and removeLeftPreviews reads it back with previewProcess and asks
 * processRuns whether the owner is still there. Both take the folder from previewDirectory, so the
 * sweep looks where the copies are named to go.
 */
#include "platform/PreviewFiles.h"

#include "platform/AppPaths.h"
#include "platform/HostPath.h"
#include "platform/ProcessPolicy.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <signal.h>

namespace kestrim::platform {
namespace {

constexpr std::string_view previewPrefix = "KSTemp-";

std::string previewDirectory() {
    const AppPaths& paths = appPaths();
    const std::size_t slash = paths.settingsPath.find_last_of('\\');
    return paths.settingsPath.empty() || slash == std::string::npos ? paths.appDir
                                                                    : paths.settingsPath.substr(0, slash + 1);
}

// The process number of a preview copy's name: "KSTemp-", digits, and a dot with an extension
// of letters and digits or nothing more.
std::optional<unsigned long> previewProcess(std::string_view name) {
    if (name.substr(0, previewPrefix.size()) != previewPrefix)
        return std::nullopt;
    name.remove_prefix(previewPrefix.size());
    std::size_t digits = 0;
    unsigned long process = 0;
    // Stops after ten digits: an eleventh is left in the rest, where a dot must come first, so the
    // name is refused. "KSTemp-4021.jpg" gives 4021.
    while (digits < name.size() && digits < 10 && std::isdigit(static_cast<unsigned char>(name[digits])))
        process = process * 10 + static_cast<unsigned long>(name[digits++] - '0');
    if (digits == 0)
        return std::nullopt;
    std::string_view rest = name.substr(digits);
    if (!rest.empty()) {
        if (rest.front() != '.' || rest.size() == 1)
            return std::nullopt;
        for (const char c : rest.substr(1))
            if (!std::isalnum(static_cast<unsigned char>(c)))
                return std::nullopt;
    }
    return process;
}

bool processRuns(unsigned long process) {
    // kill takes 0 or a negative number as a process group or more, and a value above 0x7fffffff
    // would not fit a 32-bit pid_t.
    if (process == 0 || process > 0x7fffffffUL)
        return false;
    // Signal 0 delivers nothing and only asks whether the process exists; EPERM means that it does
    // but may not be signalled by this user.
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

} // namespace

std::string previewFilePath(std::string_view extension) {
    std::string path = previewDirectory();
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    path += previewPrefix;
    path += std::to_string(processId());
    if (!extension.empty()) {
        path += '.';
        path += extension;
    }
    return path;
}

void removeLeftPreviews() {
    const std::string directory = previewDirectory();
    if (directory.empty())
        return;
    std::error_code ec;
    std::filesystem::directory_iterator entries(toHostPath(directory), ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const auto process = previewProcess(entries->path().filename().string());
        std::error_code typeError;
        if (!process || *process == processId() || processRuns(*process) || entries->is_directory(typeError))
            continue;
        // Has an error code of its own: a failure put in ec would end the loop and leave the
        // remaining copies in place.
        std::error_code removeError;
        std::filesystem::remove(entries->path(), removeError); // a link goes, never what it names
    }
}

} // namespace kestrim::platform

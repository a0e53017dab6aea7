/*
 * Opens the help at its contents once the file proves readable, and otherwise names it in a
 * message.
 */
#include "ui/help/Help.h"

#include "platform/DiskFiles.h"
#include "platform/HostPath.h"

namespace kestrim {

std::string missingHelpText(const std::string& hostPath) {
    return "The help file " + hostPath + " cannot be read.\n"
           "Kestrim's help is missing: install Kestrim again to get it back.";
}

void openHelpContents(Desktop& desktop, const std::string& helpPath) {
    const std::string hostPath = platform::toHostPath(helpPath);
    // The file is tested by its system path, while the message and the desktop are given the host
    // form.
    if (helpPath.empty() || !platform::DiskFiles().canOpen(helpPath)) {
        desktop.messageBox(missingHelpText(hostPath), "Kestrim Help", MessageIcon::Exclamation);
        return;
    }
    desktop.showHelp(hostPath, helpContentsTopic);
}

} // namespace kestrim

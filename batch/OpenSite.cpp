/*
 * Drives the window model through the steps of opening a site.
 */
#include "batch/OpenSite.h"

#include "core/AppPaths.h"

#include <filesystem>

namespace kestrim::batch {

std::string absoluteHostPath(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

void openSite(MainWindowModel& model, const OpenOptions& options) {
    // Cleared before load(), so that no settings file is read by it.
    appPaths().settingsPath.clear();
    model.load();
    model.site().whatToBust = options.all ? "All" : "Selected Only";
    model.standard.markSizeChange(options.markSize);
    // Scope, mark size and speed are in place before the click that opens the site.
    model.window.cmbSpeed.text = options.speed;
    model.toolbarClick(1);
}

} // namespace kestrim::batch

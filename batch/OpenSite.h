#pragma once
#include "batch/Commands.h"
#include "ui/MainWindowModel.h"

namespace kestrim::batch {

// The index path as the open dialog would give it: absolute, in host form.
std::string absoluteHostPath(const std::string& path);

// Loads the window without a settings file, types the mark size and the speed, sets the crawl
// scope, and clicks Open.
void openSite(MainWindowModel& model, const OpenOptions& options);

} // namespace kestrim::batch

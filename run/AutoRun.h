#pragma once
#include "core/SiteState.h"
#include "core/SlimOptions.h"
#include "platform/Files.h"
#include "rewrite/RunContext.h"
#include "run/RunCaller.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrim {

// What a run did, for its caller to show when it ends.
struct RunReport {
    bool started = false; // the start checks passed and the run did its work
    bool ranToEnd = true; // no failure stopped the run itself (it is recorded)
    RunRecord record;
    std::optional<std::int64_t> outputBytes; // the slimmed site's size, when the run counted it
    std::optional<std::int64_t> todayBytes;  // with next-generation formats: as today's browsers load it
    std::string savingsReport;               // the report the run wrote (system form), or ""
    bool stopped = false;                    // the caller asked the run to stop before its end (RunStopped told)
};

// Automatic processing of a loaded site: checks that the save directory may take the output and
// locks the site, makes the backups, asks the caller's own start checks, checks the choices and
// claims the save directory; then the low-resolution pass and the replacement pass (or the removal
// of images, maps and applets), the placing of the untouched files and the report, told as
// SiteBusted. `speed` is the speed text the savings report gives its download times at. Every
// event is told to the caller at the point it happens.
RunReport runAutomatic(SiteState& site, const SlimOptions& options, const std::string& speed,
                       platform::Files& files, RunCaller& caller);

} // namespace kestrim

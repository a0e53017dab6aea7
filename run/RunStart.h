#pragma once
#include "core/RunEvents.h"
#include "core/SlimOptions.h"
#include "platform/RunLock.h"
#include "rewrite/RunContext.h"

#include <memory>
#include <optional>

// The checks every way of slimming a site passes before it writes its output, and the claiming of
// the site and the save directory for the run.
namespace kestrim {

// A save directory is given, or the pages are to be overwritten, and a typed drive can take the
// site; otherwise why not.
std::optional<events::StartRefusal> saveDirGiven(const OutputChoice& choice);

// The save directory may take the output; otherwise SaveDirRefused is told, before anything is
// written.
bool saveDirAccepted(RunContext& run);

// No other run works on the site; otherwise SiteBusy is told. A site where no lock file can be
// made (a read-only directory) cannot be written by another run either.
bool siteLocked(RunContext& run, std::unique_ptr<platform::RunLock>& lock);

// The save directory is this run's alone: it is made when missing, locked against runs of other
// sites and of this one, accepted again now that it is locked (another site may have marked it
// meanwhile) and marked as this site's output. Otherwise SaveDirBusy or SaveDirRefused is told and
// the run does not start. A directory that cannot be made or marked is a failure of the run,
// which goes on: each of its writes fails and is recorded.
bool saveDirClaimed(RunContext& run, std::unique_ptr<platform::RunLock>& lock);

} // namespace kestrim

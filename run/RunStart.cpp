/*
 * Checks that a run has somewhere to write and keeps a second run out of the same directories. The
 * first check hands its refusal back, while the others tell it through the run's events and return
 * false. Locks go into the caller's pointers, so the caller decides how long they are held.
 */
#include "run/RunStart.h"

#include "platform/HostPath.h"
#include "rewrite/Placement.h"
#include "rewrite/SaveDirCheck.h"

namespace kestrim {

std::optional<events::StartRefusal> saveDirGiven(const OutputChoice& choice) {
    if (choice.saveDirText.empty() && !choice.overwrite)
        return events::StartRefusal::SaveDirMissing;
    const std::string saveDir = platform::toSystemPath(choice.saveDirText);
    // For "D:\out" the drive asked about is "D:"; a path without a colon skips this check.
    if (const auto colon = saveDir.find(':'); colon != std::string::npos)
        if (driveTypeName(saveDir.substr(0, colon + 1)) != "fixed")
            return events::StartRefusal::InvalidSaveDrive;
    return std::nullopt;
}

bool saveDirAccepted(RunContext& run) {
    const auto refused = saveDirRefusal(run.site, run.files, run.placement);
    if (!refused)
        return true;
    run.events.tell(*refused);
    return false;
}

bool siteLocked(RunContext& run, std::unique_ptr<platform::RunLock>& lock) {
    if (run.files.lock(run.site.indexDir, lock) != platform::RunLock::Outcome::Busy)
        return true;
    run.events.tell(events::SiteBusy{});
    return false;
}

bool saveDirClaimed(RunContext& run, std::unique_ptr<platform::RunLock>& lock) {
    const std::string saveDir = outputDirectory(run.placement);
    if (saveDir.empty())
        return true;
    if (!makeDirectoryPath(run.files, saveDir)) {
        run.record.recordFailure(saveDir, "the save directory could not be made");
        return true;
    }
    // Any outcome but Busy goes on to the check and the marking below.
    if (run.files.lock(saveDir, lock) == platform::RunLock::Outcome::Busy) {
        run.events.tell(events::SaveDirBusy{});
        return false;
    }
    if (!saveDirAccepted(run))
        return false;
    if (const auto why = markSaveDir(run))
        run.record.recordFailure(saveDir, *why);
    return true;
}

} // namespace kestrim

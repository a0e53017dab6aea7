#pragma once
#include <memory>
#include <string>
#include <string_view>

// One run at a time on a folder (the site's directory, and the save directory): a lock file in the
// folder, held with the system's file lock for as long as the run lasts. The system lets go of the
// lock when its process ends, killed or not, so a lock file left behind by a killed run does not
// stop the next one.
//
// The lock file is also the run's record of the temporary files it makes below the folder: a run
// that is killed leaves the record behind, and the next run that takes the lock removes the
// temporary files it names that are still there.
namespace kestrim::platform {

inline constexpr const char* runLockName = ".kestrim-run.lock";

class RunLock {
public:
    enum class Outcome {
        Taken,       // this run holds the lock
        Busy,        // another run holds it
        Unavailable, // no lock file can be made there (a read-only directory): nothing to lock
    };

    // Tries once, without waiting; `lock` is set only when the outcome is Taken.
    static Outcome take(std::string_view systemDirectory, std::unique_ptr<RunLock>& lock);

    // Some run holds the folder's lock now; nothing is made or taken (a run that writes nothing).
    static bool heldByAnother(std::string_view systemDirectory);

    // Notes the temporary file (host form) that is about to be made in the record of every lock that
    // this process holds on a folder above it; nothing when it holds none.
    static void noteTemporary(std::string_view hostPath);

    // Deletes the lock file, then lets go of the lock.
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

private:
    RunLock(int descriptor, std::string hostPath) : descriptor_(descriptor), hostPath_(std::move(hostPath)) {}
    int descriptor_;
    std::string hostPath_;
};

} // namespace kestrim::platform

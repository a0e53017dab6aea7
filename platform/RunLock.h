#pragma once
#include <memory>
#include <string>
#include <string_view>

// One run at a time on a site: a lock file in the site's directory, held with the system's file
// lock for as long as the run lasts. The system lets go of the lock when its process ends, killed
// or not, so a lock file left behind by a killed run does not stop the next one.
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

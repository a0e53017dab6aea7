#pragma once
#include "core/PictureResults.h"
#include "core/SiteWindow.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>

namespace kestrim::platform {
class RunLock;
}

// The checks and guards that every way of slimming a site passes before it writes anything.
namespace kestrim {

class MainWindowModel;

// Slimming leaves these as they are: the new files of an earlier run (converting logoKS.jpg again
// would give logoKSKS.jpg), and GIFs a JPEG would spoil, as it cannot keep a transparent colour or
// an animation. Why, or nullopt for a picture to convert.
std::optional<PassOverReason> passOverReason(const std::string& path);

// passOverReason for one run, which asks it of every picture ahead of the passes and again in each
// pass: a file is looked into again only when its stamp (length, place on the disk, modification
// time) is not the one it had when last looked into.
class PassOverChecks {
  public:
    std::optional<PassOverReason> reasonFor(const std::string& path);

  private:
    struct Answer {
        std::string stamp;
        std::optional<PassOverReason> reason;
    };
    std::unordered_map<std::string, Answer> answers_;
};

// A save directory is typed, or "Overwrite Original HTML" is checked, and a typed drive can take
// the site; otherwise says what is wrong and puts the focus in the box.
bool saveDirGiven(MainWindowModel& model);

// The save directory may take the output; otherwise says why, before anything is written.
bool saveDirAccepted(MainWindowModel& model);

// No other run works on the site; otherwise says so. A site where no lock file can be made (a
// read-only directory) cannot be written by another run either.
bool siteLocked(MainWindowModel& model, std::unique_ptr<platform::RunLock>& lock);

// The save directory is this run's alone: it is made when missing, locked against runs of other
// sites and of this one, accepted again now that it is locked (another site may have marked it
// meanwhile) and marked as this site's output. Otherwise says why and the run does not start.
bool saveDirClaimed(MainWindowModel& model, std::unique_ptr<platform::RunLock>& lock);

// Runs the step; an exception (memory running out among them) ends it instead of the program and
// is recorded as a failure of `path` (of the run itself when empty). False when the step ended so.
template <typename Step>
bool guardedStep(SiteWindow& window, const std::string& path, const std::string& what, Step&& step) {
    const auto record = [&](const std::string& cause) {
        try {
            if (!what.empty())
                window.recordFailure(path, what + ": " + cause);
        } catch (...) {
        }
    };
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        record("not enough memory");
    } catch (const std::exception& e) {
        record(e.what());
    } catch (...) {
        record("an unexpected error");
    }
    return false;
}

} // namespace kestrim

#pragma once
#include "core/PictureResults.h"
#include "platform/Files.h"
#include "rewrite/RunContext.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>

// What every way of slimming a site passes over, and the guard around each of its steps.
namespace kestrim {

// Slimming leaves these as they are: the new files of an earlier run (converting logoKS.jpg again
// would give logoKSKS.jpg), and GIFs a JPEG would spoil, as it cannot keep a transparent colour or
// an animation. Why, or nullopt for a picture to convert.
std::optional<PassOverReason> passOverReason(const platform::Files& files, const std::string& path);

// passOverReason for one run, which asks it of every picture ahead of the passes and again in each
// pass: a file is looked into again only when its stamp (length, place on the disk, modification
// time) is not the one it had when last looked into.
class PassOverChecks {
  public:
    explicit PassOverChecks(const platform::Files& files) : files_(files) {}
    std::optional<PassOverReason> reasonFor(const std::string& path);

  private:
    struct Answer {
        std::string stamp;
        std::optional<PassOverReason> reason;
    };
    const platform::Files& files_;
    std::unordered_map<std::string, Answer> answers_;
};

// Runs the step; an exception (memory running out among them) ends it instead of the program and
// is recorded as a failure of `path` (of the run itself when empty) when `what` names the step.
// False when the step ended so.
template <typename Step>
bool guardedStep(RunRecord& record, const std::string& path, const std::string& what, Step&& step) {
    const auto note = [&](const std::string& cause) {
        try {
            if (!what.empty())
                record.recordFailure(path, what + ": " + cause);
        } catch (...) {
        }
    };
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        note("not enough memory");
    } catch (const std::exception& e) {
        note(e.what());
    } catch (...) {
        note("an unexpected error");
    }
    return false;
}

} // namespace kestrim

#pragma once
#include "core/AppPaths.h"

#include <exception>
#include <stdexcept>
#include <utility>

// Continue-on-failure: an operation whose step fails skips that step and goes on; the value the
// step was to produce keeps what it held. Most steps report failure as a value; this wraps the
// ones that may throw (a library call, a conversion). With debugMode set, failures propagate.
namespace kestrim {

struct StepFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs the step; returns false when it failed and was skipped.
template <typename Step>
bool continueOnFailure(Step&& step) {
    if (debugMode) {
        std::forward<Step>(step)();
        return true;
    }
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A two-way choice whose test fails takes the branch of a test that holds.
template <typename Test>
bool testOrTrue(Test&& test) {
    bool holds = true;
    continueOnFailure([&] { holds = std::forward<Test>(test)(); });
    return holds;
}

} // namespace kestrim

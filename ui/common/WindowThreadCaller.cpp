/*
 * Relays a run's events, progress and questions to the window's caller through the desktop,
 * thinning out progress before it leaves the work's thread.
 */
#include "ui/common/WindowThreadCaller.h"

namespace kestrim {
namespace {

constexpr auto progressInterval = std::chrono::milliseconds(40);

} // namespace

void WindowThreadCaller::tell(const RunEvent& event) {
    desktop_.onWindowThread([&] { window_.tell(event); });
}

void WindowThreadCaller::progress(const RunProgress& progress) {
    const auto now = std::chrono::steady_clock::now();
    // With reports 10 ms apart in one stage, those between two shown ones 40 ms apart are dropped.
    const bool shown = progress.stage != lastStage_ || progress.done == progress.total ||
                       now - lastShown_ >= progressInterval;
    if (!shown)
        return;
    lastStage_ = progress.stage;
    lastShown_ = now;
    desktop_.onWindowThread([&] { window_.progress(progress); });
}

bool WindowThreadCaller::startChecksPass() {
    bool passed = false;
    // Capturing by reference needs onWindowThread to return only after the action has run.
    desktop_.onWindowThread([&] { passed = window_.startChecksPass(); });
    return passed;
}

} // namespace kestrim

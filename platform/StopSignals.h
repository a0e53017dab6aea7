#pragma once

// Ctrl+C and a plain kill (SIGINT, SIGTERM) asking a command-line program to stop: the first one
// asks the work going on to stop at its next step that leaves the site whole; a second one ends
// the program at once, as it would without this.
namespace kestrim::platform {

// While one lives, the signals ask for the stop; the handlers before it come back when it goes.
class StopOnSignals {
  public:
    StopOnSignals();
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
};

// One of the signals came since the program started (or since forgetStopSignal).
bool stopSignalled();
void forgetStopSignal();

} // namespace kestrim::platform

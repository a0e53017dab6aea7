#pragma once
#include "core/RunEvents.h"

#include <cstddef>
#include <string>

namespace kestrim {

// How far a long run has come: a stage of it (such as "Replacement pass") and the picture in hand,
// the row `slot` of the resource table. Empty when the run has no picture in hand any more.
struct RunProgress {
    std::string stage;
    std::size_t done = 0;
    std::size_t total = 0;
    std::size_t slot = 0;
};

// Whoever starts a run: it is told every event in order, shown the progress, and asked where the
// run needs its word before going on.
class RunCaller : public EventSink {
  public:
    virtual void progress(const RunProgress& progress) { (void)progress; }
    // Asked once the backups are made, before anything else is written: the checks of the choices
    // that only the caller knows (a window's compression factor). False stops the run; the caller
    // has told its user why.
    virtual bool startChecksPass() { return true; }
};

} // namespace kestrim

#pragma once
#include "core/RunEvents.h"

namespace kestrim {

// Whoever starts a run: besides what any caller of long work is told and asked, the run asks it
// once for its own checks of the choices.
class RunCaller : public WorkCaller {
  public:
    // Asked once the backups are made, before anything else is written: the checks of the choices
    // that only the caller knows (a window's compression factor). False stops the run; the caller
    // has told its user why.
    virtual bool startChecksPass() { return true; }
};

} // namespace kestrim

#pragma once
#include "run/RunCaller.h"
#include "ui/common/Desktop.h"

#include <atomic>
#include <chrono>
#include <string>

namespace kestrim {

// The caller that long work off the windows' thread is given: it hands every event and question
// to the window's own caller on the windows' thread, waiting for each, so that boxes come in the
// order the work met them and the window's state is only ever touched on its thread. Progress is
// handed over when its stage changes, at its end and at most every few hundredths of a second
// between: the window shows it no faster. A stop is asked of the flag, on the work's thread.
class WindowThreadCaller final : public RunCaller {
  public:
    WindowThreadCaller(RunCaller& window, Desktop& desktop, const std::atomic<bool>& stop)
        : window_(window), desktop_(desktop), stop_(stop) {}

    void tell(const RunEvent& event) override;
    void progress(const RunProgress& progress) override;
    bool startChecksPass() override;
    bool stopRequested() override { return stop_.load(); }

  private:
    RunCaller& window_;
    Desktop& desktop_;
    const std::atomic<bool>& stop_;
    std::string lastStage_;
    std::chrono::steady_clock::time_point lastShown_{};
};

} // namespace kestrim

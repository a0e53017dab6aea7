#pragma once
#include "ui/common/Controls.h"
#include "ui/common/Desktop.h"

#include <array>
#include <functional>
#include <string>

namespace kestrim {

// The start-up splash without a toolkit: the artwork with three spark frames that flash in turn
// with a crackle, then the hand-over to the main window after 55 ticks of 50 ms.
class SplashModel {
  public:
    static constexpr int handOverTick = 55;

    // `showMainWindow` shows the main window (whose load then runs); it is called once.
    SplashModel(Desktop& desktop, bool showSplashAnimation, std::function<void()> showMainWindow);

    std::string caption = "Kestrim";
    Picture picBack{.left = 0, .top = 0, .width = 200, .height = 254};
    Picture picSplash1{.left = 0, .top = 38, .width = 99, .height = 72, .visible = false};
    Picture picsplash2{.left = -1, .top = 23, .width = 119, .height = 78, .visible = false};
    Picture picsplash3{.left = 2, .top = 45, .width = 91, .height = 68, .visible = false};
    Picture SSPanel1{.left = 0, .top = 252, .width = 200, .height = 121};
    Label notice{.caption = "Kestrim makes a web site kept on your disk lighter to download.\n"
                            "Copyright (C) the Kestrim developers.\n"
                            "Free to use; comes with no warranty."};
    Label lblVersion;
    Timer timer{.intervalMs = 50, .enabled = true};
    int splashTick = 0;

    // The spark frames 1 to 3 in order.
    std::array<const Picture*, 3> sparks() const { return {&picSplash1, &picsplash2, &picsplash3}; }

    void open();
    void timerTick();
    bool closed() const { return closed_; }

  private:
    void sparkStep(int tick);
    void crackle();

    Desktop& desktop_;
    bool animate_;
    std::function<void()> showMainWindow_;
    bool closed_ = false;
};

} // namespace kestrim

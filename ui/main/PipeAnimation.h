#pragma once
#include "ui/common/Controls.h"

#include <array>

namespace kestrim {

// The main window's animation strip `picPipemain` without a toolkit: a page goes into a pipe,
// swells each section in turn and comes out small. Nine frames, one on view at a time, each for
// 5 ticks of 50 ms, while the `Main` switch of the settings file is on.
class PipeAnimation {
  public:
    static constexpr int frameCount = 9;
    static constexpr int ticksPerFrame = 5;

    // picPaper, picpaper1, picPipe1, picpipe2, picPipe3, picPipe4, picpipe5, picpaper2, picpaper3:
    // their places in the strip, only frame 0 on view at first.
    std::array<Picture, frameCount> frames{{{0, 3, 33, 37, true},
                                            {8, 3, 36, 41, false},
                                            {36, 3, 34, 39, false},
                                            {68, 6, 29, 34, false},
                                            {93, 8, 29, 31, false},
                                            {117, 10, 30, 28, false},
                                            {146, 10, 29, 28, false},
                                            {166, 15, 22, 22, false},
                                            {170, 26, 32, 19, false}}};
    Picture picPipemain{.width = 216, .height = 43};
    Timer Timer1{.intervalMs = 50, .enabled = false};
    int animationTick = 0;

    // Reads the switch from the settings file at every tick: off freezes the frame on view.
    void timerTick();
};

} // namespace kestrim

/*
 * Counts timer ticks, turns them into the visibility of the spark frames and finally hands over to
 * the main window. Without the animation the count still runs, so the splash stays equally long:
 * 55 ticks of 50 ms, or 2750 ms. Once the timer is disabled, further ticks do nothing.
 */
#include "ui/splash/SplashModel.h"

#include "platform/AppPaths.h"
#include "platform/HostPath.h"

namespace kestrim {

SplashModel::SplashModel(Desktop& desktop, bool showSplashAnimation, std::function<void()> showMainWindow)
    : desktop_(desktop), animate_(showSplashAnimation), showMainWindow_(std::move(showMainWindow)) {}

void SplashModel::open() {
    lblVersion.caption = std::string("Kestrim V") + "1.0";
}

void SplashModel::timerTick() {
    if (!timer.enabled)
        return;
    ++splashTick;
    if (animate_)
        sparkStep(splashTick);
    if (splashTick >= handOverTick) {
        // Stopped first, so that the main window is shown once.
        timer.enabled = false;
        if (showMainWindow_)
            showMainWindow_();
        // Set after showMainWindow_ returns, so the splash closes only once that call is done.
        closed_ = true;
    }
}

void SplashModel::sparkStep(int tick) {
    // Frames change every 4 ticks (200 ms) from tick 8 on, in the order 1, 2, 3, 1. The third
    // flash holds frame 2 for 8 ticks, from 36 to 44, and tick 52 hides the last frame.
    switch (tick) {
    case 8:
        picSplash1.visible = true;
        break;
    case 12:
    case 24:
        picSplash1.visible = false;
        picsplash2.visible = true;
        crackle();
        break;
    case 36: // the third flash is silent
        picSplash1.visible = false;
        picsplash2.visible = true;
        break;
    case 16:
    case 28:
    case 44:
        picsplash2.visible = false;
        picsplash3.visible = true;
        break;
    case 20:
    case 32:
    case 48:
        picSplash1.visible = true;
        picsplash3.visible = false;
        break;
    case 52:
        picSplash1.visible = false;
        break;
    default:
        break;
    }
}

void SplashModel::crackle() {
    desktop_.playSound(platform::toHostPath(platform::appPaths().appDir + "zzzt2.wav"));
}

} // namespace kestrim

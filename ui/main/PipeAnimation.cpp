/*
 * Shows the strip's frames in turn, one step for every five ticks that find the switch on.
 */
#include "ui/main/PipeAnimation.h"

#include "platform/Settings.h"
#include "core/Text.h"

namespace kestrim {

void PipeAnimation::timerTick() {
    if (!equalsNoCase(platform::readSetting("Animations", "Main"), "on"))
        return;
    ++animationTick;
    if (animationTick % ticksPerFrame != 0 || animationTick > frameCount * ticksPerFrame)
        return;
    // At tick 5 frame 0 gives way to frame 1; at tick 45 frame 8 gives way to frame 0.
    const int leaving = animationTick / ticksPerFrame - 1;
    const int coming = (leaving + 1) % frameCount;
    frames[static_cast<std::size_t>(leaving)].visible = false;
    frames[static_cast<std::size_t>(coming)].visible = true;
    if (coming == 0)
        animationTick = 0;
}

} // namespace kestrim

/*
 * Runs a small animation that two timers step. Timer2 moves and recolours the label and swaps the
 * head until exitClick stops it and starts exitTimer, whose ticks take scene_ from HandIn through
 * Yoink to DragOut. The constructor and open both go through reset, which puts the pictures,
 * timers and scene back to their start. The window ends in one of two ways: close asks the desktop
 * to close it, while the finished scene just sets closed_.
 */
#include "ui/credits/CreditsWindowModel.h"

#include "platform/AppPaths.h"
#include "platform/HostPath.h"

#include <chrono>
#include <memory>
#include <random>

namespace kestrim {

Rgb paletteColour(int n) {
    // 7 and 8 do not fit the bit pattern below: it would make 7 the darker grey and 8 black.
    if (n == 7)
        return {192, 192, 192};
    if (n == 8)
        return {128, 128, 128};
    // For example, 12 has bits 4 at level 255, bright red, and 3 has bits 1 and 2 at level 128,
    // dark cyan.
    const int level = n > 8 ? 255 : 128;
    const int bits = n % 8; // blue 1, green 2, red 4
    return {(bits & 4) ? level : 0, (bits & 2) ? level : 0, (bits & 1) ? level : 0};
}

CreditsWindowModel::Uniform clockSeededUniform() {
    // Shared, so that copies of the returned function draw on one sequence instead of each
    // repeating the same numbers.
    auto generator = std::make_shared<std::mt19937>(
        static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
}

CreditsWindowModel::CreditsWindowModel(Desktop& desktop)
    : desktop_(desktop), uniform_(clockSeededUniform()),
      // Bold Times at 96 dots per inch: about half an em a letter, an em and a half a line.
      measure_([](const std::string& text, int points) {
          // A point is 1/72 inch: 24 points give an em of 32 pixels, so nine letters measure 145
          // by 48.
          const int em = points * 4 / 3;
          return std::pair{static_cast<int>(text.size()) * em / 2 + 1, em * 3 / 2};
      }) {
    reset();
}

void CreditsWindowModel::setMeasure(Measure measure) {
    measure_ = std::move(measure);
    measureLabel();
}

void CreditsWindowModel::open() {
    reset();
    open_ = true;
}

void CreditsWindowModel::close() {
    // Once the exit scene has finished, open_ is already false and a later close does not reach
    // the desktop.
    if (!open_)
        return;
    Timer2.enabled = false;
    exitTimer.enabled = false;
    scene_ = Scene::None;
    open_ = false;
    desktop_.closeWindow(*this);
}

void CreditsWindowModel::reset() {
    nameBox.visible = true;
    nameLabel = NameLabel{.caption = name};
    measureLabel();
    picHead = {{{0, 68, 78, 128}, {0, 68, 78, 128, false}}};
    picHand = Picture{picBox.width, handTop, 24, 22};
    picYoink.visible = false;
    btnexit.enabled = true;
    Timer2.enabled = true;
    exitTimer.enabled = false;
    scene_ = Scene::None;
    closed_ = false;
}

int CreditsWindowModel::draw(int n) {
    const double u = uniform_ ? uniform_() : 0.0;
    // Maps the number to 1 to n: with n 15, 0.5 gives 7 + 1 = 8.
    const int value = static_cast<int>(n * u) + 1;
    return value > n ? n : value; // a source that gives 1.0 still stays in range
}

void CreditsWindowModel::measureLabel() {
    const auto [width, height] = measure_(nameLabel.caption, nameLabel.points);
    nameLabel.width = width;
    nameLabel.height = height;
}

void CreditsWindowModel::timerTick() {
    if (!Timer2.enabled)
        return;
    // The changed head stays up until the next tick: the sound plays without holding the timer.
    picHead[1].visible = false;
    nameLabel.caption = name;
    const int a = draw(15);
    const int b = draw(12);
    const int c = draw(10);
    const int d = draw(10);
    nameLabel.colour = paletteColour(a);
    nameLabel.points = b + 16;
    measureLabel();
    int x = nameLabel.left + c;
    int y = nameLabel.top + d;
    // Past an edge the label jumps back to 0: one 145 wide may reach 56 in the box of 201, so x 65
    // becomes -136 and is then raised to 0.
    if (x > nameBox.width - nameLabel.width)
        x -= nameBox.width;
    if (y > nameBox.height - nameLabel.height)
        y -= nameBox.height;
    nameLabel.left = x < 0 ? 0 : x;
    nameLabel.top = y < 0 ? 0 : y;
    // The draw that chose the colour decides this too, so the head changes together with the
    // bright colours 9 to 15.
    if (a >= 9) {
        picHead[1].visible = true;
        play("boing.wav");
    }
}

void CreditsWindowModel::exitClick() {
    if (scene_ != Scene::None || closed_)
        return;
    Timer2.enabled = false;
    btnexit.enabled = false;
    nameBox.visible = false;
    scene_ = Scene::HandIn;
    exitTimer.enabled = true;
}

void CreditsWindowModel::exitTick() {
    if (!exitTimer.enabled)
        return;
    Picture& head = picHead[0];
    switch (scene_) {
    case Scene::HandIn:
        if (picHand.left > head.right()) {
            --picHand.left;
            return;
        }
        nameLabel.visible = false;
        picHead[1].visible = false;
        picYoink.visible = true;
        play("yoink.wav");
        pauseLeft_ = exitPause;
        scene_ = Scene::Yoink;
        return;
    case Scene::Yoink:
        // 240 ticks of 5 ms keep the picture up for about 1.2 seconds.
        if (--pauseLeft_ > 0)
            return;
        picYoink.visible = false;
        scene_ = Scene::DragOut;
        return;
    case Scene::DragOut:
        // Hand and head move by the same step and so stay together; from 0, 83 steps take the head
        // to 332, beyond the box's width of 329.
        if (head.left <= picBox.width) {
            picHand.left += 4;
            head.left += 4;
            return;
        }
        exitTimer.enabled = false;
        scene_ = Scene::None;
        closed_ = true;
        open_ = false;
        return;
    case Scene::None:
        exitTimer.enabled = false;
        return;
    }
}

void CreditsWindowModel::play(const char* waveFile) {
    desktop_.playSound(platform::toHostPath(platform::appPaths().appDir + waveFile));
}

} // namespace kestrim

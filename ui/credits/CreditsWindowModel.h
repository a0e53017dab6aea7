#pragma once
#include "ui/common/Controls.h"
#include "ui/common/Desktop.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace kestrim {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Colour n (0 to 15) of the standard 16-colour palette: black, dark blue, dark green, dark cyan,
// dark red, dark magenta, dark yellow, light grey, dark grey, then the bright ones up to white.
Rgb paletteColour(int n);

// The label that jumps about the name box: its text, colour, size in points and place.
struct NameLabel {
    std::string caption;
    Rgb colour{128, 128, 255};
    int points = 8; // 8.25 at first
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
};

// The hidden credits window "Stuff", opened from the logo strip without blocking the main window.
// A name jumps about in changing colours and sizes while the head now and then changes with a
// sound; the exit button plays a short scene in which a hand drags the head away.
class CreditsWindowModel : public WindowModel {
  public:
    // A uniform number in [0, 1), from a generator the caller seeds.
    using Uniform = std::function<double()>;
    // The size in pixels of the label's text at a size in points, as the view draws it.
    using Measure = std::function<std::pair<int, int>(const std::string& text, int points)>;

    static constexpr const char* name = "Ken Strim";
    static constexpr int exitPause = 240; // exit-scene ticks with the caption picture up
    static constexpr int handTop = 110;   // level with the head's chin

    explicit CreditsWindowModel(Desktop& desktop);
    std::string_view formName() const override { return "frmEgg"; }

    std::string caption = "Stuff";
    Picture picBox{24, 44, 329, 197};
    Picture nameBox{88, 68, 201, 125};
    NameLabel nameLabel;
    std::array<Picture, 2> picHead{{{0, 68, 78, 128}, {0, 68, 78, 128, false}}};
    Picture picHand{0, 0, 24, 22};
    Picture picYoink{64, 16, 97, 41, false};
    Button btnexit{.caption = "Get me OUT!!!"};
    Label notice{.caption =
                     "Looks like you found my feeble attempt to get my picuture somewhere in the program.  "
                     "When you've had enough of head doing strange things, just click the 'Okay' button "
                     "to get out of here."};
    Timer Timer2{.intervalMs = 500, .enabled = false};
    // Drives the exit scene, one step per tick.
    Timer exitTimer{.intervalMs = 5, .enabled = false};

    void setRandom(Uniform uniform) { uniform_ = std::move(uniform); }
    void setMeasure(Measure measure);

    // Every opening starts afresh.
    void open();
    bool isOpen() const { return open_; }
    // Stops the show and closes the window; a closed window stays closed.
    void close();
    void timerTick();
    void exitClick();
    void exitTick();
    bool closed() const { return closed_; }

  private:
    enum class Scene { None, HandIn, Yoink, DragOut };
    void reset();
    int draw(int n);
    void measureLabel();
    void play(const char* waveFile);

    Desktop& desktop_;
    Uniform uniform_;
    Measure measure_;
    Scene scene_ = Scene::None;
    int pauseLeft_ = 0;
    bool closed_ = false;
    bool open_ = false;
};

// A uniform source seeded from the clock at every draw, as the window's timer seeds it.
CreditsWindowModel::Uniform clockSeededUniform();

} // namespace kestrim

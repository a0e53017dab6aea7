/*
 * Clicks through a real main window as a user would and compares what its widgets show with the
 * model's state and with the files written to disk. The fixture lays out a small site in a
 * temporary directory, while a scripted desktop answers the request for a file and records
 * messages, so nothing waits for a person. Tests that need a walk queue the index page, click
 * Toolbar1_1 to open it, then btnManual to begin; the order matters, since the answer is used up
 * during the click. The last two tests do without the fixture: one checks how ImageView scales
 * pixels, the other that QtDesktop keeps the window's events running during long work.
 */
#include "platform/AppPaths.h"
#include "core/Paths.h"
#include "platform/HostPath.h"
#include "platform/DiskFiles.h"
#include "ui/qt/main/MainWindowView.h"
#include "ui/qt/common/ImageView.h"
#include "ui/qt/common/QtDesktop.h"

#include "tests/support/ImageFixtures.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempDir.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace kestrim::gui {
namespace {

using test::GifOptions;

// The walk of the model tests in the real window: a transparent GIF before the photo and one after
// it, a file of no known picture format and a last photo, each over the 30 Kb mark.
class ManualTabView : public ::testing::Test {
protected:
    // The members, model and view among them, are already constructed when this body runs. The
    // settings path and the site therefore have to be in place before load(), not before
    // construction.
    ManualTabView() {
        platform::appPaths().settingsPath = dir.path("Kestrim.ini");
        dir.makeDir("site/images");
        dir.write("site/index.htm", "<IMG SRC=\"images/before.gif\"><IMG SRC=\"images/photo.jpg\">"
                                    "<IMG SRC=\"images/after.gif\"><IMG SRC=\"images/notes.gif\"><IMG SRC=last.jpg>");
        // The transparent frame is what makes the walk pass over these two GIFs; they are
        // otherwise large enough to be candidates.
        GifOptions gif;
        gif.width = 400;
        gif.height = 300;
        gif.globalColours = 256;
        gif.frames[0].control = true;
        gif.frames[0].transparent = true;
        test::writeGif(dir.hostPath("site/images/before.gif"), gif);
        test::writeGif(dir.hostPath("site/images/after.gif"), gif);
        test::writeJpeg(dir.hostPath("site/images/photo.jpg"), {.width = 600, .height = 450, .quality = 95});
        // The name says GIF but the content is 40000 times the letter n, above 30 Kb (30720
        // bytes), so size alone does not rule the file out.
        dir.write("site/images/notes.gif", std::string(40000, 'n'));
        test::writeJpeg(dir.hostPath("site/last.jpg"), {.width = 500, .height = 375, .quality = 95});
        model.load();
        view.refresh();
        view.show();
        view.activateWindow();
        // Focus checks such as hasFocus() hold only in the active window. EXPECT is used because a
        // fatal assertion cannot stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // The paths are shared by the whole process, so they go back to their defaults; a later test
    // would otherwise inherit a settings path in a directory that belonged to this one.
    ~ManualTabView() override { platform::appPaths() = platform::AppPaths{}; }

    // A missing name is recorded as a failure, but the null still goes back to the caller, since a
    // function that returns a value cannot use ASSERT.
    template <typename W>
    W* find(const char* name) {
        W* widget = view.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Looks up the common button base class, so the same helper serves tool buttons, push buttons,
    // check boxes and radio buttons. The click is handled before this returns.
    void click(const char* button) { QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton); }
    std::string text(const char* label) { return find<QLabel>(label)->text().toStdString(); }

    // The order of declaration matters: the model is built from desktop and files, and the view
    // from the model. Destruction runs in reverse, so the directory outlives them all.
    test::TempDir dir;
    test::ScriptedDesktop desktop;
    platform::DiskFiles files;
    MainWindowModel model{desktop, files};
    MainWindowView view{model};
};

TEST_F(ManualTabView, ClicksThroughTheWalk) {
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    click("Toolbar1_1");
    // Drops whatever opening the site reported, so the message checks below see only what the walk
    // raises.
    desktop.messages.clear();
    click("btnManual");
    auto* tabs = find<QTabWidget>("SSTab1");
    EXPECT_EQ(tabs->currentIndex(), tabManual);
    EXPECT_TRUE(tabs->isTabVisible(tabManual));
    // 600 by 450 is photo.jpg; before.gif, 400 by 300 and first on the page, has already been
    // passed over.
    EXPECT_EQ(text("lblorigwidth"), "Width : 600");
    EXPECT_EQ(text("lblorigheight"), "Height : 450");
    EXPECT_EQ(text("lblorigsize"), "Bytes :  " + std::to_string(dir.read("site/images/photo.jpg").size()));
    EXPECT_EQ(text("lblnewwidth"), "Width : 600");
    // Both pictures whole in their views, at one scale.
    auto* original = find<QScrollArea>("Lead1Area");
    auto* compressed = find<QScrollArea>("Lead2Area");
    const QSize fitted = find<QWidget>("Lead1")->size();
    EXPECT_LT(fitted.width(), 600);
    // The proportions survive the fitting: a width of 200 calls for a height of 150, give or take
    // one pixel of rounding.
    EXPECT_NEAR(fitted.width() * 450.0 / 600.0, fitted.height(), 1.0);
    EXPECT_TRUE(original->viewport()->rect().contains(find<QWidget>("Lead1")->geometry()));
    EXPECT_EQ(find<QWidget>("Lead2")->size(), fitted);
    EXPECT_EQ(original->horizontalScrollBar()->maximum(), 0);
    // The fitted scale depends on the room the layout leaves, so the label is compared with the
    // model's caption instead of a fixed text.
    EXPECT_EQ(text("lblzoom"), model.manual.lblzoom.caption);
    EXPECT_TRUE(find<QRadioButton>("rbcompress0")->isChecked());
    // At 100 %, both at their own size.
    click("chkactualsize");
    EXPECT_TRUE(find<QCheckBox>("chkactualsize")->isChecked());
    EXPECT_EQ(find<QWidget>("Lead1")->size(), QSize(600, 450));
    EXPECT_EQ(find<QWidget>("Lead2")->size(), QSize(600, 450));
    EXPECT_EQ(text("lblzoom"), "Scale: 100 %");

    const std::string at80 = text("lblnewsize");
    click("rbcompress3");
    EXPECT_NE(text("lblnewsize"), at80);
    // The size label must agree with the preview file really written, and the quality is estimated
    // from that same file, which shows that the chosen option reached the encoder.
    const std::string preview = platform::toHostPath(model.manual.previewTempPath());
    EXPECT_EQ(text("lblnewsize"), "Bytes : " + std::to_string(std::filesystem::file_size(preview)));
    EXPECT_EQ(test::readJpegFacts(preview).estimatedQuality, 50);

    // Either view scrolled, both show the same spot.
    ASSERT_GT(original->horizontalScrollBar()->maximum(), 100);
    // A scroll bar clamps setValue to its maximum, hence the assertion above that more than 100 is
    // available.
    original->horizontalScrollBar()->setValue(100);
    EXPECT_EQ(compressed->horizontalScrollBar()->value(), 100);
    compressed->verticalScrollBar()->setValue(80);
    EXPECT_EQ(original->verticalScrollBar()->value(), 80);
    // The model keeps the picture's offset relative to the view, so scrolling 100 to the right
    // gives a left edge of -100.
    EXPECT_EQ(model.manual.Lead2.ViewLeft, -100);
    EXPECT_EQ(model.manual.Lead2.ViewTop, -80);

    // The saved copy keeps its place below SmallVersion and gains KS before the extension:
    // images/photo.jpg becomes images/photoKS.jpg. It has the quality of the preview last chosen.
    click("btnSaveImage");
    EXPECT_EQ(test::readJpegFacts(dir.hostPath("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 50);
    EXPECT_FALSE(find<QPushButton>("btnSaveImage")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("btnnext")->isEnabled());

    // Next passes over the transparent GIF and the file of no known format.
    click("btnnext");
    EXPECT_EQ(text("lblorigwidth"), "Width : 500");
    EXPECT_TRUE(find<QPushButton>("btnSaveImage")->isEnabled());
    // The earlier picture was left scrolled to 100; the new one starts at its left edge.
    EXPECT_EQ(original->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(desktop.messages.empty());
    // last.jpg is left unsaved. With no picture after it, Next ends the walk: two messages in this
    // order, a return to the standard tab, and emptied views and labels.
    click("btnnext");
    EXPECT_EQ(desktop.captions(), (std::vector<std::string>{"Kestrim No Images Left", "Kestrim Site Busted!"}));
    EXPECT_EQ(tabs->currentIndex(), tabStandard);
    EXPECT_EQ(find<QWidget>("Lead1")->size(), QSize(0, 0));
    EXPECT_EQ(text("lblorigwidth"), "Width : ");
    EXPECT_NE(dir.read("site/SmallVersion/index.htm").find("images/photoKS.jpg"), std::string::npos);
    // A picture the walk passed over is still carried into the new site, byte for byte.
    EXPECT_EQ(dir.read("site/SmallVersion/images/after.gif"), dir.read("site/images/after.gif"));
}

// Ctrl and the wheel zoom both views about the pointer; the wheel alone scrolls both.
TEST_F(ManualTabView, TheWheelWithCtrlZoomsBothViewsAndWithoutScrollsThem) {
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    click("Toolbar1_1");
    click("btnManual");
    auto* original = find<QScrollArea>("Lead1Area");
    auto* compressed = find<QScrollArea>("Lead2Area");
    // Sends a wheel turn to the middle of a view. It goes to the viewport, with local and global
    // positions that agree, because the zoom is centred on the pointer. A delta of 120 is one
    // notch of an ordinary wheel.
    const auto wheel = [&](QScrollArea* area, int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at = area->viewport()->rect().center();
        QWheelEvent event(at, area->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &event);
    };
    const QSize fitted = find<QWidget>("Lead1")->size();
    // Three notches arrive in one event, so the zoom has to follow the size of the delta and not
    // just its sign. A fitted width of 160 would become 312.5, hence the tolerance below.
    wheel(compressed, 120 * 3, Qt::ControlModifier);
    // Zooming leaves the fitted mode, so the box becomes checked even though the scale need not be
    // 100 %.
    EXPECT_TRUE(find<QCheckBox>("chkactualsize")->isChecked());
    const QSize zoomed = find<QWidget>("Lead1")->size();
    EXPECT_NEAR(zoomed.width(), fitted.width() * 1.953125, 2); // 1.25 to the third
    EXPECT_EQ(find<QWidget>("Lead2")->size(), zoomed);
    // About the middle of the view: both scrolled alike.
    EXPECT_GT(original->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(compressed->horizontalScrollBar()->value(), original->horizontalScrollBar()->value());
    EXPECT_EQ(compressed->verticalScrollBar()->value(), original->verticalScrollBar()->value());
    const int top = original->verticalScrollBar()->value();
    // A negative delta turns the wheel towards the user, which moves the view down and raises the
    // scroll value. This time the other view gets the event, so the coupling is tried from both
    // sides.
    wheel(original, -120, Qt::NoModifier);
    EXPECT_GT(original->verticalScrollBar()->value(), top);
    EXPECT_EQ(compressed->verticalScrollBar()->value(), original->verticalScrollBar()->value());
    EXPECT_EQ(find<QWidget>("Lead1")->size(), zoomed);
    EXPECT_EQ(text("lblzoom"), model.manual.lblzoom.caption);
}

// The previews take the room a larger window gives; fitted pictures grow with them.
TEST_F(ManualTabView, GrowingTheWindowGrowsTheViewsAndTheFittedPictures) {
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    click("Toolbar1_1");
    click("btnManual");
    auto* original = find<QScrollArea>("Lead1Area");
    const QSize area = original->size();
    const QSize fitted = find<QWidget>("Lead1")->size();
    view.resize(1000, 800);
    // Layout and refitting follow from events handled after resize() returns, so this polls until
    // the picture has grown; the checks below rely on the settled sizes.
    QTRY_VERIFY(find<QWidget>("Lead1")->width() > fitted.width() * 2);
    EXPECT_GT(original->width(), area.width() * 2);
    EXPECT_EQ(find<QScrollArea>("Lead2Area")->size(), original->size());
    EXPECT_EQ(find<QWidget>("Lead2")->size(), find<QWidget>("Lead1")->size());
    EXPECT_TRUE(original->viewport()->rect().contains(find<QWidget>("Lead1")->geometry()));
    EXPECT_EQ(original->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ManualTabView, EnterInTheOtherBoxCompressesAtItsValue) {
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    click("Toolbar1_1");
    click("btnManual");
    click("rbcompress4");
    auto* box = find<QLineEdit>("txtother2");
    // Choosing the option must also move the focus into the box, so that a user can type at once.
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, "30");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(test::readJpegFacts(platform::toHostPath(model.manual.previewTempPath())).estimatedQuality, 30);
    EXPECT_EQ(find<QRadioButton>("rbcompress4")->text(), "30%");
}

// The box stays open while "Other" is chosen, whether the walk began with tab 1's "Other" or the
// user chose it on this tab; choosing another option closes it.
TEST_F(ManualTabView, TheOtherBoxTakesANewValueEachTime) {
    // Asks the model for the path on each call, so a preview written under another name is still
    // the one measured.
    const auto quality = [&] {
        return test::readJpegFacts(platform::toHostPath(model.manual.previewTempPath())).estimatedQuality;
    };
    auto* box = find<QLineEdit>("txtother2");
    // Selecting everything first makes the typed text replace the old value; without it, 45 typed
    // after 30 could give 3045. The ASSERT leaves only this lambda, not the test.
    const auto typeValue = [&](const char* value) {
        ASSERT_TRUE(box->isEnabled()) << value;
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, value);
        QTest::keyClick(box, Qt::Key_Return);
    };
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    click("Toolbar1_1");
    find<QTabWidget>("SSTab1")->setCurrentIndex(tabAdvanced);
    click("rbJpeg4");
    // No Return is sent here: typing alone has to be enough for the walk to begin at 65.
    QTest::keyClicks(find<QLineEdit>("txtOther"), "65");
    find<QTabWidget>("SSTab1")->setCurrentIndex(tabStandard);
    click("btnManual");
    EXPECT_EQ(quality(), 65);
    EXPECT_TRUE(find<QRadioButton>("rbcompress4")->isChecked());
    typeValue("30");
    EXPECT_EQ(quality(), 30);
    typeValue("45");
    EXPECT_EQ(quality(), 45);
    EXPECT_EQ(find<QRadioButton>("rbcompress4")->text(), "45%");

    click("rbcompress1");
    EXPECT_EQ(quality(), 70);
    EXPECT_FALSE(box->isEnabled());
    click("rbcompress4");
    // The option remembers its last value: coming back from 70 compresses at 45 again before
    // anything is typed.
    EXPECT_EQ(quality(), 45);
    typeValue("20");
    EXPECT_EQ(quality(), 20);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(desktop.messages.empty());
}

// The choice of what the compressed view shows stands under Save Image only while a
// next-generation format is chosen; a click shows the other file.
TEST_F(ManualTabView, TheNextGenerationPreviewIsChosenUnderSaveImage) {
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    click("Toolbar1_1");
    click("btnManual");
    EXPECT_FALSE(find<QRadioButton>("rbpreview0")->isVisible());
    model.manual.endWalk();
    // The walk is ended first so that the next click on btnManual begins a new one with this
    // choice. Only AVIF is set, which is why rbpreview2 is enabled and rbpreview1 is not.
    model.modernChoices = {.avif = true};
    click("btnManual");
    desktop.messages.clear();
    auto* avif = find<QRadioButton>("rbpreview2");
    EXPECT_TRUE(avif->isVisible());
    EXPECT_TRUE(avif->isEnabled());
    EXPECT_FALSE(find<QRadioButton>("rbpreview1")->isEnabled());
    EXPECT_EQ(avif->accessibleName(), "Show AVIF");
    click("rbpreview2");
    EXPECT_TRUE(avif->isChecked());
    EXPECT_EQ(text("lblnextgen"), model.manual.lblnextgen.caption);
    // Keeps the comparison above from passing on two empty texts.
    EXPECT_FALSE(text("lblnextgen").empty());
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ManualTabView, ThePreviewsAndTheirScrollBarsAreNamed) {
    for (const char* name : {"Lead1Area", "Lead2Area"}) {
        auto* area = find<QScrollArea>(name);
        // The scroll bars are queried as widgets of their own, since a name on the area says
        // nothing about theirs. No site is opened, so the names must exist before any walk.
        for (QWidget* widget : {static_cast<QWidget*>(area), static_cast<QWidget*>(area->horizontalScrollBar()),
                                static_cast<QWidget*>(area->verticalScrollBar())}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << name;
        }
    }
    EXPECT_EQ(find<QScrollArea>("Lead1Area")->accessibleName(), "Original Image");
    EXPECT_EQ(find<QScrollArea>("Lead2Area")->accessibleName(), "Compressed Image");
}

// A picture drawn smaller is averaged, not sampled: fine stripes of black and white show grey, and
// each half keeps its colour; drawn larger, each picture pixel is a block of screen pixels.
TEST(ImageViewScale, ASmallerPictureIsAveragedAndALargerOneShowsItsPixels) {
    platform::DiskFiles files;
    imaging::ImagingEngine engine(files);
    auto picture = std::make_shared<imaging::DecodedImage>();
    picture->width = 1600;
    picture->height = 800;
    picture->rgb.resize(1600u * 800u * 3u);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1600; ++x) {
            // Three bytes a pixel, rows packed without padding: x 801 in row 2 starts at (2 * 1600
            // + 801) * 3 = 12003.
            std::uint8_t* pixel = picture->rgb.data() + (static_cast<std::size_t>(y) * 1600 + x) * 3;
            const bool stripe = x % 2 == 0;
            pixel[0] = x < 800 ? (stripe ? 255 : 0) : 0; // the left half: stripes of white and black
            pixel[1] = x < 800 ? (stripe ? 255 : 0) : 0;
            pixel[2] = x < 800 ? (stripe ? 255 : 0) : 200; // the right half: blue
        }
    engine.SetImageHandle(picture);
    ImageView view(engine);
    // Places the picture at the given size, lets the view take it over and paints the view into an
    // image, without a window on screen. The view stays at that size afterwards, which the checks
    // on view.size() and the second grab rely on.
    const auto shownAt = [&](double width, double height, QPoint at) {
        engine.PlaceImage(0, 0, width, height);
        view.showEngineImage();
        return view.grab().toImage().pixelColor(at);
    };
    // At a tenth of the size, one screen pixel covers ten columns, five white and five black, for
    // a mean of 127.5. Picking a single column would give 0 or 255.
    const QColor grey = shownAt(160, 80, {40, 40});
    EXPECT_NEAR(grey.red(), 127, 3);
    EXPECT_NEAR(grey.blue(), 127, 3);
    EXPECT_EQ(shownAt(160, 80, {120, 40}), QColor(0, 0, 200));
    EXPECT_EQ(view.size(), QSize(160, 80));
    // Not a whole number of picture pixels to a screen pixel: the stripes still even out.
    shownAt(533, 266.5, {0, 0});
    // 1600 / 533 is about 3.002 columns to a pixel, so one pixel may hold one white stripe or two,
    // roughly 85 or 170. Only the mean over 30 neighbours, all within the striped half, comes near
    // 127.
    const QImage odd = view.grab().toImage();
    int sum = 0;
    for (int x = 100; x < 130; ++x)
        sum += odd.pixelColor(x, 100).green();
    EXPECT_NEAR(sum / 30, 127, 4);
    // At 400 %, the stripes show four screen pixels wide each.
    EXPECT_EQ(shownAt(6400, 3200, {1, 1}), QColor(255, 255, 255));
    // Picture column 0 fills screen x 0 to 3 and column 1 fills 4 to 7, so x 1 is white and x 5
    // black. The exact colours rule out blending between neighbours.
    EXPECT_EQ(shownAt(6400, 3200, {5, 1}), QColor(0, 0, 0));
    EXPECT_EQ(view.size(), QSize(6400, 3200));
}

TEST(QtDesktopLongWork, TheWindowKeepsItsEventsWhileTheWorkRunsElsewhere) {
    QWidget window;
    QtDesktop desktop(&window);
    // Atomic because the window's thread sets it while the work thread polls it. The two plain
    // variables are written by the work and read only after runLongWork has returned.
    std::atomic<bool> timerFired = false;
    bool seenInWork = false;
    std::thread::id workThread;
    // Nothing handles events between here and runLongWork, so the timer can fire only if that call
    // keeps the event loop going while it waits.
    QTimer::singleShot(0, &window, [&] { timerFired = true; });
    desktop.runLongWork([&] {
        workThread = std::this_thread::get_id();
        // Bounded: a window thread that processed nothing would leave the flag down, not hang the test.
        for (int i = 0; i < 5000 && !timerFired; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        seenInWork = timerFired;
    });
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_TRUE(seenInWork);
    // An exception leaving a plain std::thread would end the program, so it has to be caught on
    // the work thread and thrown again in the caller.
    EXPECT_THROW(desktop.runLongWork([] { throw std::runtime_error("no memory"); }), std::runtime_error);
}

} // namespace
} // namespace kestrim::gui

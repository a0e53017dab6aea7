/*
 * Renders two Qt widgets and checks what they show. The logo strip gets a small mask image and is
 * grabbed as a picture, so the test sees blended pixels. The credits window opens through a real
 * desktop, which calls the registered factory to turn a model into a widget; the widget is then
 * found by its object name.
 */
#include "ui/credits/CreditsWindowModel.h"
#include "ui/qt/credits/CreditsView.h"
#include "ui/qt/main/LogoStrip.h"
#include "ui/qt/common/QtDesktop.h"

#include "tests/support/ScriptedDesktop.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kestrim::gui {
namespace {

TEST(LogoStripView, TheLogoIsCombinedWithTheGreyByABitwiseOr) {
    LogoStrip strip;
    QImage mask(LogoStrip::logoWidth, LogoStrip::logoHeight, QImage::Format_RGB32);
    // Black is the neutral value of a bitwise OR, so just the two pixels set next can alter the
    // grey.
    mask.fill(Qt::black);
    mask.setPixelColor(10, 10, QColor(200, 50, 0));
    mask.setPixelColor(11, 10, QColor(255, 255, 255));
    strip.setLogo(mask);
    const QImage shown = strip.grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(192, 192, 192)) << "the strip is grey";
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(192, 192, 192)) << "black leaves the grey";
    // Placed 5 pixels in; 200|192 = 200, 50|192 = 242, 0|192 = 192.
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(200, 242, 192));
    // Mask pixel (11,10) lands at (16,15), and 255|192 stays 255.
    EXPECT_EQ(shown.pixelColor(16, 15), QColor(255, 255, 255));
}

TEST(CreditsWindowView, OpensOnceAndShowsTheModel) {
    test::ScriptedDesktop scripted;
    CreditsWindowModel credits(scripted);
    QtDesktop desktop;
    int made = 0;
    desktop.addView("frmEgg", [&](WindowModel&, QWidget* owner) {
        ++made;
        return new CreditsView(credits, owner);
    });
    desktop.showWindow(credits, WindowMode::Modeless);
    desktop.showWindow(credits, WindowMode::Modeless);
    EXPECT_EQ(made, 1) << "an open window comes to the front";
    QWidget* view = nullptr;
    // The factory's result goes to the desktop, so the test looks the window up among the
    // application's top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmEgg" && w->isVisible())
            view = w;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Stuff");
    const auto* name = view->findChild<QLabel*>("lblName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), CreditsWindowModel::name);
    const auto* exit = view->findChild<QPushButton*>("btnexit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "Get me OUT!!!");
    EXPECT_FALSE(view->findChild<QLabel*>("picHead1")->isVisible());
    view->close();
    // Handles what closing has queued while the desktop and model still exist.
    QApplication::processEvents();
}

} // namespace
} // namespace kestrim::gui

/*
 * Drives the modern choices window through the main window fixture and checks that the check
 * boxes, the stored Modern settings and model.modernChoices agree. Opening the window fills the
 * boxes from the settings, OK writes the boxes to both other places, and Cancel leaves both alone.
 */
#include "core/ModernChoices.h"
#include "tests/ui/MainWindowFixture.h"

namespace kestrim::test {
namespace {

using ModernChoicesWindow = MainWindowFixture;

TEST_F(ModernChoicesWindow, OpensModalWithTheStoredChoicesTicked) {
    platform::writeSetting("Modern", "Lazy", "on");
    // The comparison is by exact case, so ON leaves chkGuard clear below.
    platform::writeSetting("Modern", "Guard", "ON");
    load();
    model.modern.open();
    EXPECT_EQ(desktop.windowsShown, (std::vector<ShownWindow>{{"frmModern", WindowMode::Modal}}));
    EXPECT_TRUE(model.modern.isOpen());
    EXPECT_FALSE(model.modern.chkProgressive.checked);
    EXPECT_TRUE(model.modern.chkLazy.checked);
    EXPECT_FALSE(model.modern.chkFit.checked);
    EXPECT_FALSE(model.modern.chkGuard.checked);
    EXPECT_EQ(model.modernChoices, ModernChoices{.lazy = true});
}

TEST_F(ModernChoicesWindow, OkStoresTheBoxesAndHandsThemToTheNextRun) {
    load();
    model.modern.open();
    model.modern.chkProgressive.checked = true;
    model.modern.chkFit.checked = true;
    model.modern.chkAvif.checked = true;
    model.modern.okClick();
    EXPECT_FALSE(model.modern.isOpen());
    EXPECT_EQ(desktop.windowsClosed, std::vector<std::string>{"frmModern"});
    EXPECT_EQ(model.modernChoices, (ModernChoices{.progressive = true, .fit = true, .avif = true}));
    EXPECT_EQ(platform::readSetting("Modern", "Progressive"), "on");
    // A clear box is written as off rather than left out of the file.
    EXPECT_EQ(platform::readSetting("Modern", "Lazy"), "off");
    EXPECT_EQ(platform::readSetting("Modern", "Fit"), "on");
    EXPECT_EQ(platform::readSetting("Modern", "Guard"), "off");
    EXPECT_EQ(platform::readSetting("Modern", "WebP"), "off");
    EXPECT_EQ(platform::readSetting("Modern", "AVIF"), "on");
}

TEST_F(ModernChoicesWindow, CancelStoresNothingAndTheNextOpeningReadsTheSettingsAgain) {
    load();
    model.modern.open();
    model.modern.chkGuard.checked = true;
    model.modern.cancelClick();
    EXPECT_FALSE(model.modern.isOpen());
    EXPECT_EQ(model.modernChoices, ModernChoices{});
    // The file was never created, so load, opening and Cancel write no setting at all.
    EXPECT_FALSE(dir.exists("Kestrim.ini"));
    model.modern.open();
    // The tick set before Cancel is gone, because opening fills the box from the settings again
    // and no Guard is stored there.
    EXPECT_FALSE(model.modern.chkGuard.checked);
}

TEST_F(ModernChoicesWindow, TheOptionsWindowOpensItWithItsButton) {
    load();
    model.toolbarClick(2);
    model.options.btnModernClick();
    // The options window is modeless and stays open beneath the modal one.
    EXPECT_EQ(desktop.windowsShown,
              (std::vector<ShownWindow>{{"frmOption", WindowMode::Modeless}, {"frmModern", WindowMode::Modal}}));
    EXPECT_TRUE(model.options.isOpen());
}

} // namespace
} // namespace kestrim::test

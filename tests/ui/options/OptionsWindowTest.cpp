/*
 * Works the options window as a user would and checks how its controls, the settings file and the
 * crawl scope in model.processing move together. Opening it from the toolbar fills the controls
 * from the settings, while showing it again when it is already open keeps the edits. OK checks the
 * default directory first and only then stores the choices and sets the scope, whereas Cancel
 * stores nothing. The desktop object records the windows shown and closed and the messages, and
 * those records grow until a test clears them.
 */
#include "tests/ui/MainWindowFixture.h"

#include "platform/PathCompare.h"

namespace kestrim::test {
namespace {

using OptionsWindow = MainWindowFixture;

// The box that OK shows for a clash of directories. Its line break is a bare LF, and the text is
// compared exactly.
const char* const optionsOkText = "You cannot open HTML files from the same directory as you\n"
                                  "save files to. Please choose another directory";

TEST_F(OptionsWindow, OpensWithTheStoredValuesComparedExactly) {
    // The first four fields are stored texts and the rest is what the controls must show. The
    // second row differs from the first only in letter case, and that is enough to turn every
    // choice off: an OpenOption other than "last" selects the default directory, and a WhatToBust
    // other than "All" selects the chosen files only.
    struct Case {
        const char* splash;
        const char* main;
        const char* openOption;
        const char* whatToBust;
        bool splashChecked, mainChecked, lastDir, all;
    } const cases[] = {
        {"on", "on", "last", "All", true, true, true, true},
        {"ON", "On", "Last", "all", false, false, false, false},
        {"", "off", "", "", false, false, false, false},
        {"off", "on", "default", "Selected Only", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.splash) + "|" + c.openOption + "|" + c.whatToBust);
        platform::writeSetting("Animations", "Splash", c.splash);
        platform::writeSetting("Animations", "Main", c.main);
        platform::writeSetting("General", "OpenOption", c.openOption);
        platform::writeSetting("General", "WhatToBust", c.whatToBust);
        platform::writeSetting("General", "HTMLDir", "/web");
        // Reads the settings just written. This works for each row only because the row before
        // ended with cancelClick; a window still open would keep its old controls.
        model.toolbarClick(2);
        const OptionsWindowModel& o = model.options;
        EXPECT_TRUE(o.isOpen());
        EXPECT_EQ(o.chkSplash.checked, c.splashChecked);
        EXPECT_EQ(o.chkMain.checked, c.mainChecked);
        EXPECT_EQ(o.optUseLastDir.selected, c.lastDir);
        EXPECT_EQ(o.optUseDefault.selected, !c.lastDir);
        // With "last" the box stays empty although HTMLDir holds /web, and the label, the box and
        // the button beside it are disabled.
        EXPECT_EQ(o.txtDefaultdir.text, c.lastDir ? "" : "/web");
        for (bool enabled : {o.lblDefaultdir.enabled, o.txtDefaultdir.enabled, o.picGetdir.enabled})
            EXPECT_EQ(enabled, !c.lastDir);
        EXPECT_EQ(o.optAll.selected, c.all);
        EXPECT_EQ(o.optSelectedOnly.selected, !c.all);
        model.options.cancelClick();
    }
    // One opening and one closing for each of the four rows.
    EXPECT_EQ(desktop.windowsShown.size(), 4u);
    EXPECT_EQ(desktop.windowsClosed, std::vector<std::string>(4, "frmOption"));
}

// Each of the two click handlers has to switch both the option buttons and the three default
// directory controls, since the controls follow the choice at once and do not wait for OK.
TEST_F(OptionsWindow, TheOpenDirectoryChoiceEnablesTheDefaultDirectoryControls) {
    model.toolbarClick(2);
    model.options.optUseLastDirClick();
    EXPECT_TRUE(model.options.optUseLastDir.selected);
    EXPECT_FALSE(model.options.optUseDefault.selected);
    EXPECT_FALSE(model.options.txtDefaultdir.enabled);
    EXPECT_FALSE(model.options.picGetdir.enabled);
    EXPECT_FALSE(model.options.lblDefaultdir.enabled);
    model.options.optUseDefaultClick();
    EXPECT_FALSE(model.options.optUseLastDir.selected);
    EXPECT_TRUE(model.options.txtDefaultdir.enabled);
    EXPECT_TRUE(model.options.picGetdir.enabled);
    EXPECT_TRUE(model.options.lblDefaultdir.enabled);
}

TEST_F(OptionsWindow, OkStoresEveryChoiceInLowerCaseAndSetsTheCrawlScope) {
    // Upper-case ON opens as a clear box, so OK turns it into "off" below without the user
    // touching it. Main opens ticked and is cleared by hand.
    platform::writeSetting("Animations", "Splash", "ON");
    platform::writeSetting("Animations", "Main", "on");
    load();
    model.toolbarClick(2);
    model.options.setMainChecked(false);
    model.options.optAllClick();
    model.options.defaultDirChange("/web/pages");
    model.options.okClick();
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(model.options.isOpen());
    EXPECT_EQ(platform::readSetting("Animations", "Splash"), "off");
    EXPECT_EQ(platform::readSetting("Animations", "Main"), "off");
    // No OpenOption was stored, so the window opened with the default directory selected, and OK
    // now writes that choice out.
    EXPECT_EQ(platform::readSetting("General", "OpenOption"), "default");
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "/web/pages");
    EXPECT_EQ(platform::readSetting("General", "WhatToBust"), "All");
    // The scope changes together with the stored text, so the next run needs no restart to follow
    // it.
    EXPECT_EQ(model.processing.whatToBust, CrawlScope::WholeSite);

    model.toolbarClick(2);
    model.options.setSplashChecked(true);
    model.options.optSelectedOnlyClick();
    model.options.optUseLastDirClick();
    model.options.okClick();
    EXPECT_EQ(platform::readSetting("Animations", "Splash"), "on");
    EXPECT_EQ(platform::readSetting("General", "OpenOption"), "last");
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "");
    // Choosing the last directory removes the HTMLDir entry from the file; reading it as empty
    // would not tell that from an entry with no text.
    EXPECT_EQ(dir.read("Kestrim.ini").find("HTMLDir"), std::string::npos);
    EXPECT_EQ(platform::readSetting("General", "WhatToBust"), "Selected Only");
    EXPECT_EQ(model.processing.whatToBust, CrawlScope::IndexPage);
}

// A first start: nothing but the animations is stored. Choosing the whole site must work.
TEST_F(OptionsWindow, OnAFirstStartOkStoresTheCrawlScope) {
    platform::writeSetting("Animations", "Splash", "on");
    platform::writeSetting("Animations", "Main", "on");
    load();
    model.toolbarClick(2);
    model.options.optAllClick();
    model.options.okClick();
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(model.options.isOpen());
    EXPECT_EQ(platform::readSetting("General", "WhatToBust"), "All");
    EXPECT_EQ(platform::readSetting("General", "OpenOption"), "default");
    // The box was never filled and no directory was stored, and OK still goes through. The refusal
    // of an empty box is tested further down, where a directory had been stored before.
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "");
    EXPECT_EQ(model.processing.whatToBust, CrawlScope::WholeSite);
}

TEST_F(OptionsWindow, TheSameOpenAndSaveDirectoryIsRefusedOnOk) {
    // Whether paths that differ only in case are the same depends on the platform, so the /WEB row
    // expects whatever the path comparison itself reports.
    const bool folds = platform::pathCompareFolds();
    // A trailing slash does not hide a clash, a directory below the save directory is no clash,
    // and an empty save directory clashes with nothing.
    struct Case {
        const char* saveDir;
        const char* box;
        bool lastDir;
        bool refused;
    } const cases[] = {
        {"/web", "/web", false, true},
        {"/web", "/web/", false, true},
        {"/web", "/WEB", false, folds},
        {"/web", "/web/pages", false, false},
        {"", "/web", false, false},
        // the box is not stored with "last", so it cannot clash
        {"/web", "/web", true, false},
        {"", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saveDir) + "|" + c.box + (c.lastDir ? "|last" : ""));
        platform::writeSetting("General", "SaveDir", c.saveDir);
        // Put back for each row, because an accepted row leaves "All" behind and the refused rows
        // check that this entry is still empty.
        platform::writeSetting("General", "WhatToBust", "");
        platform::writeSetting("Animations", "Splash", "");
        // Accepted rows leave the scope at the whole site, so it is set back by hand; otherwise a
        // refused row could not show that OK left it alone.
        model.processing.whatToBust = CrawlScope::IndexPage;
        desktop.messages.clear();
        model.toolbarClick(2);
        // The directory is typed before "last" is chosen, so in the "last" rows the box holds a
        // text that OK has to pass over.
        model.options.defaultDirChange(c.box);
        if (c.lastDir)
            model.options.optUseLastDirClick();
        model.options.optAllClick();
        model.options.okClick();
        if (c.refused) {
            // An ASSERT, since the lines below index the first message and would read past an
            // empty list.
            ASSERT_EQ(desktop.messages.size(), 1u);
            EXPECT_EQ(desktop.messages[0].text, optionsOkText);
            EXPECT_EQ(desktop.messages[0].caption, "Choose Another Directory");
            EXPECT_EQ(desktop.messages[0].icon, MessageIcon::None);
            EXPECT_TRUE(model.options.isOpen());
            // The clash is found before anything is stored, so even the settings that have nothing
            // to do with directories are untouched.
            EXPECT_EQ(platform::readSetting("Animations", "Splash"), "");
            EXPECT_EQ(platform::readSetting("General", "WhatToBust"), "");
            EXPECT_EQ(model.processing.whatToBust, CrawlScope::IndexPage); // the next opening keeps its scope
            // A refusal leaves the window open, and the next row needs a fresh opening to read its
            // settings.
            model.options.cancelClick();
        } else {
            EXPECT_TRUE(desktop.messages.empty());
            EXPECT_FALSE(model.options.isOpen());
            EXPECT_EQ(platform::readSetting("General", "WhatToBust"), "All");
            EXPECT_EQ(model.processing.whatToBust, CrawlScope::WholeSite);
        }
    }
}

// OK stops for the missing directory before it stores anything, so that Cancel then keeps the
// settings as they were.
TEST_F(OptionsWindow, AnEmptyDefaultDirectoryStopsOkBeforeAnythingIsStored) {
    platform::writeSetting("General", "HTMLDir", "/web");
    platform::writeSetting("General", "OpenOption", "last");
    model.toolbarClick(2);
    model.options.optUseDefaultClick();
    // Puts the focus elsewhere, so that the check for txtDefaultdir below fails unless the focus
    // is moved back to the box.
    model.options.setFocus("btnOkay");
    model.options.defaultDirChange("");
    // These changes give OK something to store in each section, so the checks after Cancel would
    // show a partial write.
    model.options.setSplashChecked(true);
    model.options.setMainChecked(true);
    model.options.optAllClick();
    model.options.okClick();
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].text, "Please enter a default directory");
    EXPECT_EQ(desktop.messages[0].caption, ""); // the application's title
    EXPECT_EQ(model.options.focus(), "txtDefaultdir");
    EXPECT_TRUE(model.options.isOpen());
    model.options.cancelClick();
    EXPECT_EQ(platform::readSetting("Animations", "Splash"), "");
    EXPECT_EQ(platform::readSetting("Animations", "Main"), "");
    EXPECT_EQ(platform::readSetting("General", "OpenOption"), "last");
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "/web");
    EXPECT_EQ(platform::readSetting("General", "WhatToBust"), "");
    EXPECT_EQ(model.processing.whatToBust, CrawlScope::IndexPage);

    // A default directory stored, then emptied in the box: asked for as well.
    platform::writeSetting("General", "OpenOption", "default");
    model.toolbarClick(2);
    model.options.defaultDirChange("");
    model.options.okClick();
    // The list was not cleared, so it holds one box from each of the two refused OKs.
    EXPECT_EQ(desktop.captions(), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(model.options.isOpen());
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "/web");
}

TEST_F(OptionsWindow, CancelStoresNothingNotEvenTheChoosersDirectory) {
    platform::writeSetting("General", "HTMLDir", "/web");
    model.toolbarClick(2);
    model.options.setSplashChecked(true);
    model.options.picGetdirClick();
    EXPECT_EQ(model.chooser.chooserMode, ChooserMode::OpenDirectory);
    // The chooser's OK puts its directory into the text box of the options window. It would reach
    // the settings only through the options window's own OK, which this test replaces by Cancel.
    model.chooser.dirChange(dir.host());
    model.chooser.okClick();
    EXPECT_EQ(model.options.txtDefaultdir.text, dir.host());
    model.options.cancelClick();
    EXPECT_FALSE(model.options.isOpen());
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "/web");
    EXPECT_EQ(platform::readSetting("Animations", "Splash"), "");
}

TEST_F(OptionsWindow, LeavingTheDefaultDirectoryBoxWarnsAndOpensTheChooser) {
    // The second row shows that a trailing slash is ignored, the third that the parent of the save
    // directory is allowed.
    struct Case {
        const char* saveDir;
        const char* box;
        bool warned;
    } const cases[] = {
        {"/web/out", "/web/out", true},
        {"/web/out", "/web/out/", true},
        {"/web/out", "/web", false},
        {"", "", false}, // an empty text is no directory
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saveDir) + "|" + c.box);
        platform::writeSetting("General", "SaveDir", c.saveDir);
        desktop.messages.clear();
        // Shuts the chooser before each row, so that isOpen tells about this row alone.
        model.chooser.close();
        model.toolbarClick(2);
        // The check belongs to leaving the box: the focus goes in, the text changes, and the move
        // to btnOkay sets it off.
        model.options.setFocus("txtDefaultdir");
        model.options.defaultDirChange(c.box);
        model.options.setFocus("btnOkay");
        if (c.warned) {
            ASSERT_EQ(desktop.messages.size(), 1u);
            // Wording and caption differ from those that OK gives for the same clash, so the two
            // texts must not be merged.
            EXPECT_EQ(desktop.messages[0].text,
                      "You cannot Open HTML files from the same directory as you save the\n"
                      "compressed HTML files to.  Please choose another directory");
            EXPECT_EQ(desktop.messages[0].caption, "Choose Another Open Directory");
            EXPECT_TRUE(model.chooser.isOpen());
            EXPECT_EQ(model.chooser.chooserMode, ChooserMode::OpenDirectory);
            // The warning leads straight on to the chooser, in the same mode as picGetdirClick
            // opens it.
            EXPECT_EQ(model.chooser.caption, "Select Default HTML Directory");
        } else {
            EXPECT_TRUE(desktop.messages.empty());
            EXPECT_FALSE(model.chooser.isOpen());
        }
        model.options.cancelClick();
    }
}

TEST_F(OptionsWindow, ShowingItAgainKeepsWhatTheUserChanged) {
    model.toolbarClick(2);
    model.options.optAllClick();
    model.options.defaultDirChange("/typed");
    // Changed behind the open window. If the second toolbar click read the settings again, /stored
    // would replace the typed text.
    platform::writeSetting("General", "HTMLDir", "/stored");
    model.toolbarClick(2);
    EXPECT_TRUE(model.options.optAll.selected);
    EXPECT_EQ(model.options.txtDefaultdir.text, "/typed");
    // The second click still asks the desktop to show the window, though its contents stay.
    EXPECT_EQ(desktop.windowsShown.size(), 2u);
}

TEST_F(OptionsWindow, ClosingTheMainWindowClosesTheOptionsAndTheChooser) {
    load();
    model.toolbarClick(2);
    model.options.picGetdirClick();
    model.saveAndExit();
    EXPECT_FALSE(model.options.isOpen());
    EXPECT_FALSE(model.chooser.isOpen());
    // The order counts: the options window closes before the chooser that was opened from it.
    EXPECT_EQ(desktop.windowsClosed, (std::vector<std::string>{"frmOption", "frmSelectdir"}));
}

} // namespace
} // namespace kestrim::test

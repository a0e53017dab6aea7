/*
 * Drives the main window's model through its handlers and checks the state of the controls, the
 * stored settings, and the messages, windows and help pages that the desktop object recorded.
 * Settings and application paths live outside the model, so a test that depends on stored values
 * writes them first and then calls load(), and a second model sees what the first one left behind.
 * After that the test plays the user's clicks and typing in order, since one handler often changes
 * what the next one finds. The aliases of the one fixture give each group of tests its own suite
 * name.
 */
#include "tests/ui/MainWindowFixture.h"

#include "platform/HostPath.h"
#include "ui/help/Help.h"

namespace kestrim::test {
namespace {

using MainWindowLoad = MainWindowFixture;

TEST_F(MainWindowLoad, ShowsTabsZeroAndOneWithTheInitialValues) {
    load();
    EXPECT_EQ(model.SSTab1.selected(), tabStandard);
    EXPECT_TRUE(model.SSTab1.tab(0).visible);
    EXPECT_TRUE(model.SSTab1.tab(1).visible);
    EXPECT_FALSE(model.SSTab1.tab(2).visible);
    EXPECT_EQ(model.advanced.txtsavedir.text, "SmallVersion");
    EXPECT_EQ(model.standard.txtmarksize.text, "30");
    // Two selected characters are the whole of "30", so the text is fully selected at the start.
    EXPECT_EQ(model.standard.txtmarksize.selectionLength, 2u);
    EXPECT_EQ(model.standard.cmbSpeed.items,
              (std::vector<std::string>{"14.4", "28.8", "33.6", "57.6", "128", "256"}));
    EXPECT_EQ(model.standard.cmbSpeed.text, "28.8");
    // No site is open yet. Both start buttons wait for one; the ClearButton tests check the
    // enabled side.
    EXPECT_FALSE(model.standard.btnKestrim.enabled);
    EXPECT_FALSE(model.standard.btnManual.enabled);
    EXPECT_TRUE(model.advanced.chklowsrc.checked);
    EXPECT_TRUE(model.advanced.chkreplaceimage.checked);
    EXPECT_FALSE(model.advanced.chkremoveimages.checked);
    EXPECT_FALSE(model.advanced.chkoverwritehtml.checked);
    EXPECT_EQ(model.advanced.rbJpeg.selected, 0);
    EXPECT_FALSE(model.advanced.txtOther.visible);
    EXPECT_EQ(model.standard.lbldowntime.caption, "");
    EXPECT_EQ(model.standard.lblSize.caption, "");
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(MainWindowLoad, ReadsTheSaveDirectoryAndCrawlScope) {
    // Both settings are written before load(), because load() is what carries them into the model.
    // The stored word "All" becomes CrawlScope::WholeSite.
    platform::writeSetting("General", "SaveDir", "/web/small");
    platform::writeSetting("General", "WhatToBust", "All");
    load();
    EXPECT_EQ(model.advanced.txtsavedir.text, "/web/small");
    EXPECT_EQ(model.processing.whatToBust, CrawlScope::WholeSite);
}

using MainWindowClose = MainWindowFixture;

TEST_F(MainWindowClose, StoresANonEmptySaveDirectoryOnly) {
    platform::writeSetting("General", "SaveDir", "kept");
    load();
    // Checking this box empties the save directory box, so the exit happens with no directory to
    // store and "kept" has to survive it.
    model.advanced.setOverwriteHtmlChecked(true);
    model.saveAndExit();
    EXPECT_TRUE(model.closed());
    EXPECT_EQ(platform::readSetting("General", "SaveDir"), "kept");

    // The first model is closed by now, so the other half needs a fresh one on the same desktop
    // and files. The typed name differs from the stored "kept", and closing through toolbar button
    // 4 has to store it just as saveAndExit() would.
    MainWindowModel second(desktop, files);
    second.load();
    second.advanced.saveDirChange("SmallVersion");
    second.toolbarClick(4);
    EXPECT_TRUE(second.closed());
    EXPECT_EQ(platform::readSetting("General", "SaveDir"), "SmallVersion");
}

using SaveDirectoryBox = MainWindowFixture;

// The check runs when the focus leaves the box, not while the text changes. A refused directory
// gives one message and leaves the stored setting alone; an accepted one is stored without a word.
// For "/web" against "/web/" the trailing separator makes no difference, while "/web/small" is a
// directory of its own and passes.
TEST_F(SaveDirectoryBox, SameDirectoryAsTheOpenDirectoryIsRefused) {
    struct Case {
        const char* htmlDir;
        const char* box;
        bool conflict;
    };
    const Case cases[] = {{"C:\\WEB", "c:\\web", true},
                          {"/web", "/WEB", true}, // letter case ignored on every host
                          {"/web", "/web/", true},
                          {"", "", false}, // an empty text is no directory
                          {"/web", "/web/small", false}};
    for (const auto& c : cases) {
        // "old" marks the setting as untouched: after a refusal it must still be there, after an
        // accepted text it must be gone. It is written again on each pass because an accepted case
        // overwrites it.
        platform::writeSetting("General", "SaveDir", "old");
        platform::writeSetting("General", "HTMLDir", c.htmlDir);
        desktop.messages.clear();
        // Going back to the standard tab on each pass makes the expected arrival on the advanced
        // tab a real change, whether the directory was refused or not.
        model.SSTab1.select(tabStandard);
        model.setFocus("txtsavedir");
        model.advanced.saveDirChange(c.box);
        model.setFocus("lstImages"); // the user leaves the box
        EXPECT_EQ(model.SSTab1.selected(), tabAdvanced) << c.box;
        if (c.conflict) {
            // This has to be an ASSERT, since the next lines read messages[0], which does not
            // exist if no message came.
            ASSERT_EQ(desktop.messages.size(), 1u) << c.box;
            EXPECT_EQ(desktop.messages[0].caption, "Choose Another Save Directory");
            EXPECT_EQ(desktop.messages[0].text, "You cannot save to the same directory as you opened the\n"
                                                "Index HTML file from. Please choose another directory");
            EXPECT_EQ(platform::readSetting("General", "SaveDir"), "old");
        } else {
            EXPECT_TRUE(desktop.messages.empty());
            EXPECT_EQ(platform::readSetting("General", "SaveDir"), c.box);
        }
    }
}

// Overwriting the pages needs no save directory, so that option empties and disables the box. A
// tab click fills the text in again but must not enable the box, because the option is still
// checked.
TEST_F(SaveDirectoryBox, TabClickRefillsAnEmptyBox) {
    load();
    model.advanced.setOverwriteHtmlChecked(true);
    EXPECT_EQ(model.advanced.txtsavedir.text, "");
    EXPECT_FALSE(model.advanced.txtsavedir.enabled);
    EXPECT_FALSE(model.advanced.lblsavedir.enabled);
    model.SSTab1.select(tabAdvanced);
    EXPECT_EQ(model.advanced.txtsavedir.text, "SmallVersion");
    EXPECT_FALSE(model.advanced.txtsavedir.enabled);

    // The refill reads the setting at the moment of the click, not a value remembered from load():
    // "/out" is stored only now and still turns up. A click on the standard tab refills as well as
    // one on the advanced tab.
    platform::writeSetting("General", "SaveDir", "/out");
    model.advanced.saveDirChange("");
    model.SSTab1.select(tabStandard);
    EXPECT_EQ(model.advanced.txtsavedir.text, "/out");
}

TEST_F(SaveDirectoryBox, UncheckingOverwriteRefillsFocusesAndSelects) {
    load();
    model.advanced.setOverwriteHtmlChecked(true);
    model.advanced.setOverwriteHtmlChecked(false);
    EXPECT_EQ(model.advanced.txtsavedir.text, "SmallVersion");
    EXPECT_TRUE(model.advanced.txtsavedir.enabled);
    EXPECT_TRUE(model.advanced.lblsavedir.enabled);
    EXPECT_EQ(model.focus(), "txtsavedir");
    // 12 is the length of "SmallVersion", so the whole refilled name is selected.
    EXPECT_EQ(model.advanced.txtsavedir.selectionLength, 12u);
}

using CompressionFactor = MainWindowFixture;

// Option 4 is "Other", whose caption doubles as a display of the typed value: "65" turns it into
// "65%", and the quality text follows. A preset has to undo all of that, or the stale "65%" would
// stay beside a hidden box.
TEST_F(CompressionFactor, OtherThenAPresetRestoresTheOtherCaption) {
    load();
    model.advanced.rbJpegClick(4);
    EXPECT_TRUE(model.advanced.txtOther.visible);
    EXPECT_EQ(model.focus(), "txtOther");
    model.advanced.txtOtherChange("65");
    EXPECT_EQ(model.advanced.rbJpeg.captions[4], "65%");
    EXPECT_EQ(model.processing.qualityText, "65%");
    model.advanced.rbJpegClick(2);
    EXPECT_EQ(model.advanced.rbJpeg.captions[4], "Other");
    EXPECT_FALSE(model.advanced.txtOther.visible);
    EXPECT_EQ(model.advanced.txtOther.text, "");
    EXPECT_EQ(model.processing.qualityText, "60%");
    EXPECT_EQ(model.processing.qualityIndex, 2);
    EXPECT_TRUE(model.processing.compressionChosen);
}

// The quality text follows the caption even when there is no number in it. Before any typing it is
// the word "Other"; once a typed value has been deleted again only the "%" sign is left. Code that
// reads the quality text must therefore expect text without a number.
TEST_F(CompressionFactor, OtherWithoutAValue) {
    load();
    model.advanced.rbJpegClick(4);
    EXPECT_EQ(model.processing.qualityText, "Other");
    model.advanced.txtOtherChange("7");
    model.advanced.txtOtherChange("");
    EXPECT_EQ(model.advanced.rbJpeg.captions[4], "%");
    EXPECT_EQ(model.processing.qualityText, "%");
    // The box holds three characters at most, so "1234" is cut to "123".
    model.advanced.txtOtherChange("1234");
    EXPECT_EQ(model.advanced.txtOther.text, "123");
}

// The manual tab takes the advanced tab's typed value as its starting value, here "55". Typing
// "42" there then changes the manual tab's own caption and the quality text that both tabs share.
TEST_F(CompressionFactor, ManualOtherBoxSetsItsOwnCaption) {
    load();
    model.advanced.txtOtherChange("55");
    model.manual.rbcompressClick(4);
    EXPECT_TRUE(model.manual.txtother2.enabled);
    EXPECT_EQ(model.manual.txtother2.text, "55");
    EXPECT_EQ(model.focus(), "txtother2");
    model.manual.txtother2Change("42");
    EXPECT_EQ(model.manual.rbcompress.captions[4], "42%");
    EXPECT_EQ(model.processing.qualityText, "42%");
}

using ReplacementOptions = MainWindowFixture;

// Setting one box clears others, so several handlers can take part in one click. Whatever order
// they run in, replaceOption must end up as the choice of the box that was set, not of one that
// was cleared on the way.
TEST_F(ReplacementOptions, HandlersRunInsideEachOther) {
    load();
    model.advanced.setRemoveImagesChecked(true);
    EXPECT_FALSE(model.advanced.chklowsrc.checked);
    EXPECT_FALSE(model.advanced.chkreplaceimage.checked);
    EXPECT_EQ(model.processing.replaceOption, ReplaceOption::Remove);

    model.advanced.setLowSrcChecked(true);
    EXPECT_FALSE(model.advanced.chkremoveimages.checked);
    EXPECT_EQ(model.processing.replaceOption, ReplaceOption::LowSrc);

    model.advanced.setRemoveImagesChecked(true);
    model.advanced.setRemoveImagesChecked(false);
    // Unchecking the box does not take the option back: replaceOption stays at Remove until
    // another box is set.
    EXPECT_EQ(model.processing.replaceOption, ReplaceOption::Remove);

    // The order matters. Checking remove clears replace, but checking replace does not clear
    // remove, so only replace set last leaves both checked.
    model.advanced.setReplaceImageChecked(true);
    model.advanced.setRemoveImagesChecked(true);
    model.advanced.setReplaceImageChecked(true); // nothing keeps the two apart
    EXPECT_TRUE(model.advanced.chkremoveimages.checked);
    EXPECT_TRUE(model.advanced.chkreplaceimage.checked);
}

using ClearButton = MainWindowFixture;

TEST_F(ClearButton, EmptiesTheSiteKeepsTheOptionsAndDisablesTheStartButtons) {
    dir.write("site/index.htm", "<IMG SRC=a.gif><A HREF=p.htm>p</A>");
    dir.write("site/a.gif", std::string(40000, 'a'));
    // The answer for the file dialog is queued before the click that asks for it. The second open
    // further down queues its own.
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    load();
    model.toolbarClick(1);
    ASSERT_TRUE(model.standard.btnKestrim.enabled);
    model.advanced.rbJpegClick(2);
    model.SSTab1.select(tabAdvanced);
    model.clearClick();
    EXPECT_FALSE(model.standard.btnKestrim.enabled);
    EXPECT_FALSE(model.standard.btnManual.enabled);
    // Emptied here so that the check after the click speaks for that click alone.
    desktop.messages.clear();
    EXPECT_FALSE(model.btnKestrimClick()); // no run on an empty site, and no report of one
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_EQ(model.advanced.rbJpeg.selected, 2);
    EXPECT_EQ(model.processing.qualityIndex, 2);
    EXPECT_EQ(model.processing.qualityText, "80");
    EXPECT_EQ(model.processing.replaceOption, ReplaceOption::Replace);
    EXPECT_TRUE(model.standard.lstImages.lines.empty());
    EXPECT_TRUE(model.standard.lineBytes.empty());
    // The expected slot count after the clear is 2, not 0, so a slot count must not be read as a
    // number of entries.
    EXPECT_EQ(model.site.resourceTable.slotCount(), 2u);
    EXPECT_EQ(model.site.pageList.slotCount(), 2u);
    EXPECT_EQ(model.standard.lblSize.caption, "");
    EXPECT_EQ(model.SSTab1.selected(), tabStandard);
    EXPECT_TRUE(model.SSTab1.tab(1).visible);
    EXPECT_FALSE(model.SSTab1.tab(2).visible);
    // The path of the index file outlives the clear, although the site's lists are empty.
    EXPECT_EQ(model.site.indexFile, dir.path("site\\index.htm"));

    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    model.toolbarClick(1);
    EXPECT_TRUE(model.standard.btnKestrim.enabled);
    EXPECT_TRUE(model.standard.btnManual.enabled);
}

// A choice made before opening does not carry over. "Other" with "65" is set first, so the checks
// show that opening moves both tabs back to option 0, restores the caption and returns the quality
// text to "80".
TEST_F(ClearButton, OpeningSelectsTheFirstCompressionOptions) {
    dir.write("site/index.htm", "<IMG SRC=a.gif>");
    dir.write("site/a.gif", std::string(40000, 'a'));
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    load();
    model.advanced.rbJpegClick(4);
    model.advanced.txtOtherChange("65");
    model.toolbarClick(1);
    EXPECT_EQ(model.advanced.rbJpeg.selected, 0);
    EXPECT_EQ(model.advanced.rbJpeg.captions[4], "Other");
    EXPECT_EQ(model.manual.rbcompress.selected, 0);
    EXPECT_EQ(model.processing.qualityText, "80");
    EXPECT_EQ(model.processing.replaceOption, ReplaceOption::Replace);
    EXPECT_TRUE(model.processing.compressionChosen);
}

using MainWindowMisc = MainWindowFixture;

TEST_F(MainWindowMisc, OnlyCtrlAloneWithTheRightButtonAsksForTheCredits) {
    load();
    // Each of these three calls misses the condition in one way: no Ctrl, Shift held as well, and
    // the wrong button.
    model.logoMouseUp(MouseButton::Right, {});
    model.logoMouseUp(MouseButton::Right, {.shift = true, .ctrl = true});
    model.logoMouseUp(MouseButton::Left, {.ctrl = true});
    EXPECT_TRUE(desktop.windowsShown.empty());
    model.logoMouseUp(MouseButton::Right, {.ctrl = true});
    EXPECT_EQ(desktop.windowsShown, (std::vector<ShownWindow>{{"frmEgg", WindowMode::Modeless}}));
    EXPECT_TRUE(model.credits.isOpen());
}

TEST_F(MainWindowMisc, ClosingTheMainWindowClosesTheCreditsFirst) {
    load();
    model.logoMouseUp(MouseButton::Right, {.ctrl = true});
    // Opening the options gives the exit a second window to close, so the check on the first entry
    // of windowsClosed really tests the order.
    model.toolbarClick(2);
    model.saveAndExit();
    EXPECT_FALSE(model.credits.isOpen());
    EXPECT_FALSE(model.credits.Timer2.enabled);
    // front() on an empty vector is undefined, hence the ASSERT before it.
    ASSERT_FALSE(desktop.windowsClosed.empty());
    EXPECT_EQ(desktop.windowsClosed.front(), "frmEgg");
}

// Both windows are modeless, so the chooser can open while the options are still shown; the list
// keeps the order of opening.
TEST_F(MainWindowMisc, OptionsAndTheSaveDirectoryChooserOpenWithoutBlocking) {
    load();
    model.toolbarClick(2);
    model.advanced.picGetdirClick();
    EXPECT_EQ(desktop.windowsShown, (std::vector<ShownWindow>{{"frmOption", WindowMode::Modeless},
                                                              {"frmSelectdir", WindowMode::Modeless}}));
    EXPECT_EQ(model.chooser.caption, "Select Save Directory");
    EXPECT_EQ(model.chooser.chooserMode, ChooserMode::SaveDirectory);
}

TEST_F(MainWindowMisc, HelpOpensTheHelpFileAtItsContents) {
    platform::appPaths().helpPath = dir.write("program/Kestrim.hlp", "<html></html>");
    load();
    model.toolbarClick(3);
    EXPECT_EQ(desktop.helpShown, std::vector<std::string>{dir.hostPath("program/Kestrim.hlp") + "#contents"});
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(MainWindowMisc, HelpThatCannotBeReadIsNamedInAMessage) {
    // A directory stands where one of the help files is expected, so checking that the path exists
    // would not be enough. The first case names a file that was never written.
    dir.makeDir("program/Kestrim.hlp.d");
    const std::string cases[] = {dir.path("program\\Kestrim.hlp"), dir.path("program\\Kestrim.hlp.d"), ""};
    load();
    for (const std::string& helpPath : cases) {
        desktop.messages.clear();
        // The path is changed after load(), so the click has to look it up each time instead of
        // using one kept from the start.
        platform::appPaths().helpPath = helpPath;
        model.toolbarClick(3);
        ASSERT_EQ(desktop.captions(), std::vector<std::string>{"Kestrim Help"}) << helpPath;
        EXPECT_EQ(desktop.messages[0].text, missingHelpText(platform::toHostPath(helpPath)));
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    }
    // The loop compares each message with missingHelpText() itself, so only this literal text pins
    // the wording.
    EXPECT_EQ(missingHelpText("/usr/share/kestrim/Kestrim.hlp"),
              "The help file /usr/share/kestrim/Kestrim.hlp cannot be read.\n"
              "Kestrim's help is missing: install Kestrim again to get it back.");
    EXPECT_TRUE(desktop.helpShown.empty());
}

} // namespace
} // namespace kestrim::test

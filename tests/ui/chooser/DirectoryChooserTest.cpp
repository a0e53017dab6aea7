/*
 * Drives the directory chooser of a loaded main window through its model and checks what the user
 * would notice: the listed directories, the message boxes, the selected tab and the stored
 * settings. A test opens the chooser in save or open mode, browses with dirChange and, where the
 * outcome matters, ends with OK or Cancel. Save mode is checked against the directory HTML files
 * are opened from, open mode against the save directory. Messages pile up in the shared desktop,
 * so a test has to empty them before it checks the next box.
 */
#include "tests/ui/MainWindowFixture.h"

#include "platform/DirectoryList.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"

namespace kestrim::test {
namespace {

class DirectoryChooser : public MainWindowFixture {
  protected:
    // site/.hidden and site/index.htm exist to be left out of the list of child directories. The
    // base class has already pointed the settings path into the temporary directory when load()
    // runs, so the model starts without stored settings.
    DirectoryChooser() {
        dir.makeDir("site/pages");
        dir.makeDir("site/.hidden");
        dir.makeDir("site/Images");
        dir.write("site/index.htm", "<P>");
        dir.makeDir("out");
        load();
    }
    std::string host(const char* relative) const { return dir.hostPath(relative); }
    // Opens the chooser in `mode` and browses to `relative`.
    void browse(ChooserMode mode, const char* relative) {
        // open() comes first because it sets the mode, which decides the directory that dirChange
        // compares with. Browsing can itself raise a warning, which the caller must expect or
        // clear.
        model.chooser.open(mode);
        model.chooser.dirChange(host(relative));
    }
    void expectMessage(const char* text, const char* caption) {
        // Demands exactly one box, so an extra warning fails too, and guards the index 0 below. A
        // failure leaves only this helper: the test body goes on with the messages uncleared.
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, text);
        EXPECT_EQ(desktop.messages[0].caption, caption);
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::None);
        desktop.messages.clear();
    }
};

// OK gives this same text in both modes, unlike the warnings shown while browsing, which differ by
// mode.
const char* const okConflictText = "You cannot save to the same directory as you open HTML\n"
                                   "files from. Please choose another directory";
const char* const noNewPath = "No new path selected.  No update made";

TEST_F(DirectoryChooser, TheCaptionFollowsTheMode) {
    // Save mode comes a second time to show that the caption also changes back. The chooser is not
    // closed in between, yet each open() counts as one more shown window, hence three below.
    const std::pair<ChooserMode, const char*> cases[] = {
        {ChooserMode::SaveDirectory, "Select Save Directory"},
        {ChooserMode::OpenDirectory, "Select Default HTML Directory"},
        {ChooserMode::SaveDirectory, "Select Save Directory"}};
    for (const auto& [mode, caption] : cases) {
        model.chooser.open(mode);
        EXPECT_EQ(model.chooser.caption, caption);
        EXPECT_EQ(model.chooser.chooserMode, mode);
    }
    EXPECT_EQ(desktop.windowsShown,
              std::vector<ShownWindow>(3, ShownWindow{"frmSelectdir", WindowMode::Modeless}));
}

TEST_F(DirectoryChooser, OpensAtTheCurrentDirectoryWithTheHostsDrives) {
    model.chooser.open(ChooserMode::SaveDirectory);
    const std::string current = platform::toHostPath(platform::currentDirectory());
    EXPECT_EQ(model.chooser.Dir1.path, current);
    EXPECT_EQ(model.chooser.Dir1.ancestors.back(), current);
    // The list has a path but nothing is chosen until the user browses; OK at this point reports
    // that no new path was selected.
    EXPECT_EQ(model.chooser.chosenPath, "");
    // driveRoots() gives system form while the drive box holds host form, so the expected roots
    // are converted first. The first one is preselected.
    std::vector<std::string> drives;
    for (const std::string& root : platform::driveRoots())
        drives.push_back(platform::toHostPath(root));
    EXPECT_EQ(model.chooser.Drive1.drives, drives);
    EXPECT_EQ(model.chooser.Drive1.drive, drives.front());
}

TEST_F(DirectoryChooser, TheDirectoryListShowsTheRealTreeInHostForm) {
    browse(ChooserMode::SaveDirectory, "site");
    // A reference, so the checks after the later dirChange calls see the list's current state.
    const DirectoryList& list = model.chooser.Dir1;
    EXPECT_EQ(list.path, host("site"));
    EXPECT_EQ(model.chooser.chosenPath, host("site"));
    // Images precedes pages although it was created after it; the hidden directory and the file
    // are missing.
    EXPECT_EQ(list.children, (std::vector<std::string>{host("site/Images"), host("site/pages")}));
    EXPECT_EQ(list.ancestors.front(), platform::toHostPath("C:\\"));
    // The ancestors run from the root down to the listed directory itself, so the last but one is
    // its parent, the temporary directory.
    EXPECT_EQ(list.ancestors[list.ancestors.size() - 2], dir.host());
    EXPECT_EQ(list.ancestors.back(), host("site"));

    model.chooser.dirChange(host("site/index.htm")); // a file is no directory
    model.chooser.dirChange(host("site/missing"));
    EXPECT_EQ(list.path, host("site"));
    EXPECT_EQ(model.chooser.chosenPath, host("site"));
}

TEST_F(DirectoryChooser, ADriveMovesTheListToItsRootUnlessItCannotBeRead) {
    browse(ChooserMode::SaveDirectory, "site");
    const std::string root = platform::toHostPath("C:\\");
    model.chooser.driveChange("Q:\\"); // names nothing on this host
    // The chosen path takes the unreadable drive although the list stays put, so the two can
    // differ. A failed dirChange, in contrast, leaves both alone.
    EXPECT_EQ(model.chooser.chosenPath, "Q:\\");
    EXPECT_EQ(model.chooser.Dir1.path, host("site"));
    model.chooser.driveChange(root);
    EXPECT_EQ(model.chooser.Dir1.path, root);
    EXPECT_EQ(model.chooser.chosenPath, root);
}

TEST_F(DirectoryChooser, BrowsingWarnsOfTheOtherDirectoryAndGoesOn) {
    const char* saveText = "You cannot save to the same directory as you opened\n"
                           "the Index HTML file from.  Please choose another directory";
    const char* openText = "You cannot open HTML files from the same directory as you\n"
                           "save the compressed HTML files to.  Please choose another directory";
    // Saving: the Options window's default directory, from its box while it is open.
    platform::writeSetting("General", "HTMLDir", host("site"));
    browse(ChooserMode::SaveDirectory, "site");
    expectMessage(saveText, "Choose Another Save Directory");
    EXPECT_EQ(model.chooser.chosenPath, host("site"));
    // A directory below the conflicting one gives no warning: the whole path has to match, not
    // just its beginning.
    model.chooser.dirChange(host("site/pages"));
    EXPECT_TRUE(desktop.messages.empty());

    platform::writeSetting("General", "OpenOption", "last"); // the window would open with an empty box
    model.chooser.dirChange(host("site"));
    EXPECT_TRUE(desktop.messages.empty());

    // The HTMLDir setting still names site, so a warning about out can only come from the text in
    // the open Options window, which has not been saved.
    model.toolbarClick(2);
    model.options.optUseDefaultClick();
    model.options.defaultDirChange(host("out"));
    model.chooser.dirChange(host("out"));
    expectMessage(saveText, "Choose Another Save Directory");
    model.options.cancelClick();

    // Opening: the main window's save box.
    model.chooser.close();
    // HTMLDir is still site, but in open mode browsing there is silent, because the save box, now
    // holding out, is what counts.
    model.advanced.saveDirChange(host("out"));
    browse(ChooserMode::OpenDirectory, "site");
    EXPECT_TRUE(desktop.messages.empty());
    model.chooser.dirChange(host("out"));
    expectMessage(openText, "Choose Another Save Directory");
    EXPECT_EQ(model.chooser.chosenPath, host("out"));
    EXPECT_TRUE(model.chooser.isOpen());
}

TEST_F(DirectoryChooser, OkForTheSaveDirectoryStoresItAndShowsTheAdvancedTab) {
    // Names a directory other than the one picked, so OK finds no conflict.
    platform::writeSetting("General", "HTMLDir", host("site"));
    browse(ChooserMode::SaveDirectory, "out");
    model.chooser.okClick();
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(model.chooser.isOpen());
    EXPECT_EQ(platform::readSetting("General", "SaveDir"), host("out"));
    EXPECT_EQ(model.advanced.txtsavedir.text, host("out"));
    EXPECT_EQ(model.SSTab1.selected(), tabAdvanced);
    EXPECT_EQ(desktop.windowsClosed, std::vector<std::string>{"frmSelectdir"});
}

TEST_F(DirectoryChooser, OkOnTheOpenDirectoryKeepsTheChooserOpen) {
    platform::writeSetting("General", "SaveDir", "kept");
    platform::writeSetting("General", "HTMLDir", host("site"));
    browse(ChooserMode::SaveDirectory, "out");
    model.chooser.dirChange(host("site"));
    // Browsing to site has already warned; without this, expectMessage would find two boxes
    // instead of the one from OK.
    desktop.messages.clear();
    model.chooser.okClick();
    expectMessage(okConflictText, "Choose Another Directory");
    EXPECT_TRUE(model.chooser.isOpen());
    EXPECT_EQ(platform::readSetting("General", "SaveDir"), "kept");
    // The box was filled by load() in the fixture's constructor, before "kept" was stored, and the
    // refused OK has not touched it.
    EXPECT_EQ(model.advanced.txtsavedir.text, "SmallVersion");
    EXPECT_EQ(model.SSTab1.selected(), tabStandard);
}

TEST_F(DirectoryChooser, ADirectoryDifferingOnlyInCaseIsTakenButTheSaveBoxFlagsIt) {
    // Where path comparison folds case, SITE and site are one directory and there is no difference
    // to test.
    if (platform::pathCompareFolds())
        GTEST_SKIP() << "one directory on this host";
    dir.makeDir("SITE");
    platform::writeSetting("General", "HTMLDir", host("site"));
    browse(ChooserMode::SaveDirectory, "SITE");
    model.chooser.okClick();
    EXPECT_EQ(model.advanced.txtsavedir.text, host("SITE"));
    // Moving the focus away from the save box triggers its own check, which treats SITE and site
    // as the same. The single message expected below also shows that neither browsing nor OK
    // warned before.
    model.setFocus("txtsavedir");
    model.setFocus("lstImages");
    expectMessage("You cannot save to the same directory as you opened the\n"
                  "Index HTML file from. Please choose another directory",
                  "Choose Another Save Directory");
    EXPECT_EQ(model.chooser.chooserMode, ChooserMode::SaveDirectory);
}

TEST_F(DirectoryChooser, OkWithoutAChangeAnswersNoUpdateByMode) {
    // Nothing stored yet: an empty path is no directory, so it cannot equal an empty setting.
    model.SSTab1.select(tabStandard);
    model.chooser.open(ChooserMode::SaveDirectory);
    model.chooser.okClick();
    expectMessage(noNewPath, "No Update");
    EXPECT_FALSE(model.chooser.isOpen());
    EXPECT_EQ(model.SSTab1.selected(), tabAdvanced);
    EXPECT_EQ(platform::readSetting("General", "SaveDir"), "");
    EXPECT_EQ(model.advanced.txtsavedir.text, "SmallVersion");

    model.toolbarClick(2);
    // Typed text that no setting holds: it must survive an OK that had no path to give.
    model.options.defaultDirChange("/typed");
    model.chooser.open(ChooserMode::OpenDirectory);
    model.chooser.okClick();
    expectMessage(noNewPath, "No Update Performed");
    EXPECT_FALSE(model.chooser.isOpen());
    EXPECT_EQ(model.options.txtDefaultdir.text, "/typed");
}

TEST_F(DirectoryChooser, OkForTheOpenDirectoryFillsTheOptionsBoxOnly) {
    // Written after load(), so the save box does not show this directory; the conflict that OK
    // reports below comes from the stored setting.
    platform::writeSetting("General", "SaveDir", host("out"));
    platform::writeSetting("General", "HTMLDir", "/stored");
    model.toolbarClick(2);
    model.options.picGetdirClick();
    model.chooser.dirChange(host("out"));
    desktop.messages.clear();
    model.chooser.okClick();
    expectMessage(okConflictText, "Choose Another Directory");
    EXPECT_TRUE(model.chooser.isOpen());
    EXPECT_EQ(model.options.txtDefaultdir.text, "/stored");

    model.chooser.dirChange(host("site"));
    model.chooser.okClick();
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(model.chooser.isOpen());
    EXPECT_EQ(model.options.txtDefaultdir.text, host("site"));
    // OK puts the path in the Options box and leaves the setting alone. The tab stays as it was
    // too, whereas save mode switches to the Advanced tab.
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "/stored");
    EXPECT_EQ(model.SSTab1.selected(), tabStandard);
}

TEST_F(DirectoryChooser, OkForTheOpenDirectoryAfterTheOptionsWindowClosedPutsItNowhere) {
    platform::writeSetting("General", "HTMLDir", "/stored");
    model.toolbarClick(2);
    model.options.picGetdirClick();
    // The chooser outlives the Options window that opened it. OK then still closes it, but has no
    // box to fill and stores nothing.
    model.options.cancelClick();
    model.chooser.dirChange(host("site"));
    model.chooser.okClick();
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(model.chooser.isOpen());
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), "/stored");
    model.toolbarClick(2);
    EXPECT_EQ(model.options.txtDefaultdir.text, "/stored");
}

TEST_F(DirectoryChooser, CancelWarnsWhileTheSaveBoxIsTheOpenDirectory) {
    const char* text = "The Save and Open directories are still the same,\n"
                       "please pick another save directory";
    struct Case {
        ChooserMode mode;
        std::string saveBox;
        std::string htmlDir;
        // The second case differs from the first by a trailing slash and still counts as the same
        // directory; in the last one two empty paths are equal but do not.
        bool warned;
    } const cases[] = {
        {ChooserMode::SaveDirectory, host("site"), host("site"), true},
        {ChooserMode::OpenDirectory, host("site"), host("site") + "/", true},
        {ChooserMode::OpenDirectory, host("out"), host("site"), false},
        {ChooserMode::OpenDirectory, "", "", false}, // overwrite mode before any index file was opened
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode == ChooserMode::SaveDirectory ? "save" : "open") + "|" + c.saveBox +
                     "|" + c.htmlDir);
        platform::writeSetting("General", "HTMLDir", c.htmlDir);
        model.advanced.saveDirChange(c.saveBox);
        // Resets the tab for each case, as a save-mode Cancel in the case before leaves the
        // Advanced tab selected.
        model.SSTab1.select(tabStandard);
        model.chooser.open(c.mode);
        model.chooser.cancelClick();
        // Cancel closes the chooser even when it warns, whereas OK on a conflict keeps it open.
        EXPECT_FALSE(model.chooser.isOpen());
        EXPECT_EQ(model.SSTab1.selected(), c.mode == ChooserMode::SaveDirectory ? tabAdvanced : tabStandard);
        if (c.warned)
            expectMessage(text, "Save/Open directory conflict");
        else
            EXPECT_TRUE(desktop.messages.empty());
        EXPECT_EQ(model.advanced.txtsavedir.text, c.saveBox);
    }
}

TEST_F(DirectoryChooser, OpeningAgainWhileOpenKeepsThePathAndTakesTheNewMode) {
    browse(ChooserMode::OpenDirectory, "site");
    model.chooser.open(ChooserMode::SaveDirectory);
    EXPECT_EQ(model.chooser.chosenPath, host("site"));
    EXPECT_EQ(model.chooser.Dir1.path, host("site"));
    EXPECT_EQ(model.chooser.caption, "Select Save Directory");
    EXPECT_EQ(model.chooser.chooserMode, ChooserMode::SaveDirectory);
    EXPECT_EQ(desktop.windowsShown.size(), 2u);

    model.chooser.cancelClick();
    // Only an open chooser keeps its path: once cancelled, it starts again with nothing chosen.
    model.chooser.open(ChooserMode::SaveDirectory);
    EXPECT_EQ(model.chooser.chosenPath, "");
}

} // namespace
} // namespace kestrim::test

/*
 * Drives the directory chooser of a loaded main window over a real temporary tree, for the save
 * directory in mode main and the default HTML directory in mode option. Browsing moves the list
 * and the chosen path and may warn; OK either refuses the path or hands it on and closes; Cancel
 * closes and may warn as well. The rule behind most of the messages is that the save and open
 * directories must differ. Outcomes are read from the recorded messages, the settings file and the
 * text boxes.
 */
#include "tests/ui/MainWindowFixture.h"

#include "platform/DirectoryList.h"
#include "platform/HostPath.h"
#include "platform/PathCompare.h"

namespace kestrim::test {
namespace {

class DirectoryChooser : public MainWindowFixture {
  protected:
    DirectoryChooser() {
        // The tree needs to exist before a test browses it. The hidden directory and index.htm are
        // there to be left out of the list of children.
        dir.makeDir("site/pages");
        dir.makeDir("site/.hidden");
        dir.makeDir("site/Images");
        dir.write("site/index.htm", "<P>");
        dir.makeDir("out");
        // The base class has already pointed the settings path into the temporary directory, so
        // this reads the test's own file. Settings that a test writes later were not seen by this
        // load.
        load();
    }
    std::string host(const char* relative) const { return dir.hostPath(relative); }
    // Opens the chooser in `mode` and browses to `relative`.
    void browse(const std::string& mode, const char* relative) {
        // Opening goes first because it puts a closed chooser back to the current directory with
        // an empty chosen path.
        model.chooser.open(mode);
        model.chooser.dirChange(host(relative));
    }
    // Expects exactly one message and then empties the list, so the next check counts from zero. A
    // failed ASSERT leaves this helper but not the test that called it.
    void expectMessage(const char* text, const char* caption) {
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].text, text);
        EXPECT_EQ(desktop.messages[0].caption, caption);
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::None);
        desktop.messages.clear();
    }
};

const char* const okConflictText = "You cannot save to the same directory as you open HTML\n"
                                   "files from. Please choose another directory";
const char* const noNewPath = "No new path selected.  No update made";

TEST_F(DirectoryChooser, TheCaptionFollowsTheMode) {
    // The mode is compared with its letter case: Main gets the same caption as an empty mode, not
    // that of main.
    const std::pair<const char*, const char*> cases[] = {{"main", "Select Save Directory"},
                                                         {"option", "Select Default HTML Directory"},
                                                         {"Main", "Select Default HTML Directory"},
                                                         {"", "Select Default HTML Directory"}};
    for (const auto& [mode, caption] : cases) {
        model.chooser.open(mode);
        EXPECT_EQ(model.chooser.caption, caption) << mode;
        EXPECT_EQ(model.chooser.chooserMode, mode);
    }
    // Opening four times without closing asks the desktop to show the window four times.
    EXPECT_EQ(desktop.windowsShown,
              std::vector<ShownWindow>(4, ShownWindow{"frmSelectdir", WindowMode::Modeless}));
}

TEST_F(DirectoryChooser, OpensAtTheCurrentDirectoryWithTheHostsDrives) {
    model.chooser.open("main");
    const std::string current = platform::toHostPath(platform::currentDirectory());
    EXPECT_EQ(model.chooser.Dir1.path, current);
    // The chain of ancestors ends with the directory itself, not with its parent.
    EXPECT_EQ(model.chooser.Dir1.ancestors.back(), current);
    EXPECT_EQ(model.chooser.chosenPath, "");
    std::vector<std::string> drives;
    // The roots are converted because the chooser shows its drives in host form.
    for (const std::string& root : platform::driveRoots())
        drives.push_back(platform::toHostPath(root));
    EXPECT_EQ(model.chooser.Drive1.drives, drives);
    EXPECT_EQ(model.chooser.Drive1.drive, drives.front());
}

TEST_F(DirectoryChooser, TheDirectoryListShowsTheRealTreeInHostForm) {
    browse("main", "site");
    // A reference, so the checks after the later dirChange calls see the list as it is then.
    const DirectoryList& list = model.chooser.Dir1;
    EXPECT_EQ(list.path, host("site"));
    EXPECT_EQ(model.chooser.chosenPath, host("site"));
    // Images comes before pages whether or not the order regards letter case, so this does not
    // settle which is used.
    EXPECT_EQ(list.children, (std::vector<std::string>{host("site/Images"), host("site/pages")}));
    EXPECT_EQ(list.ancestors.front(), platform::toHostPath("C:\\"));
    // The last entry is the directory itself, so the one at size - 2 is its parent, the temporary
    // directory.
    EXPECT_EQ(list.ancestors[list.ancestors.size() - 2], dir.host());
    EXPECT_EQ(list.ancestors.back(), host("site"));

    model.chooser.dirChange(host("site/index.htm")); // a file is no directory
    model.chooser.dirChange(host("site/missing"));
    EXPECT_EQ(list.path, host("site"));
    EXPECT_EQ(model.chooser.chosenPath, host("site"));
}

TEST_F(DirectoryChooser, ADriveMovesTheListToItsRootUnlessItCannotBeRead) {
    browse("main", "site");
    const std::string root = platform::toHostPath("C:\\");
    model.chooser.driveChange("Q:\\"); // names nothing on this host
    // The chosen path takes the drive's text at once, while the list stays at the last directory
    // it could read.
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
    writeSetting("General", "HTMLDir", host("site"));
    // The warning does not undo the step: the chosen path is still the directory that was warned
    // of.
    browse("main", "site");
    expectMessage(saveText, "Choose Another Save Directory");
    EXPECT_EQ(model.chooser.chosenPath, host("site"));
    model.chooser.dirChange(host("site/pages"));
    EXPECT_TRUE(desktop.messages.empty());

    // With this option the directory to compare with is empty, so the same path that warned above
    // now passes without a word.
    writeSetting("General", "OpenOption", "last"); // the window would open with an empty box
    model.chooser.dirChange(host("site"));
    EXPECT_TRUE(desktop.messages.empty());

    // While the Options window is open its box decides, not the setting: HTMLDir is still site,
    // yet out is what clashes. The default option is clicked first because the stored value last
    // opens the window with an empty box.
    model.toolbarClick(2);
    model.options.optUseDefaultClick();
    model.options.defaultDirChange(host("out"));
    model.chooser.dirChange(host("out"));
    expectMessage(saveText, "Choose Another Save Directory");
    model.options.cancelClick();

    // Opening: the main window's save box.
    model.chooser.close();
    model.advanced.saveDirChange(host("out"));
    // In this mode the comparison turns round: site, the stored HTMLDir, is accepted, and out, now
    // in the save box, brings the warning.
    browse("option", "site");
    EXPECT_TRUE(desktop.messages.empty());
    model.chooser.dirChange(host("out"));
    expectMessage(openText, "Choose Another Save Directory");
    EXPECT_EQ(model.chooser.chosenPath, host("out"));
    EXPECT_TRUE(model.chooser.isOpen());
}

TEST_F(DirectoryChooser, OkForTheSaveDirectoryStoresItAndShowsTheAdvancedTab) {
    writeSetting("General", "HTMLDir", host("site"));
    browse("main", "out");
    model.chooser.okClick();
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(model.chooser.isOpen());
    EXPECT_EQ(readSetting("General", "SaveDir"), host("out"));
    EXPECT_EQ(model.window.txtsavedir.text, host("out"));
    EXPECT_EQ(model.SSTab1.selected(), MainWindowModel::tabAdvanced);
    EXPECT_EQ(desktop.windowsClosed, std::vector<std::string>{"frmSelectdir"});
}

TEST_F(DirectoryChooser, OkOnTheOpenDirectoryKeepsTheChooserOpen) {
    writeSetting("General", "SaveDir", "kept");
    writeSetting("General", "HTMLDir", host("site"));
    browse("main", "out");
    model.chooser.dirChange(host("site"));
    // Browsing to site has already raised its own warning. It is dropped here so that
    // expectMessage counts just the one from OK.
    desktop.messages.clear();
    model.chooser.okClick();
    expectMessage(okConflictText, "Choose Another Directory");
    EXPECT_TRUE(model.chooser.isOpen());
    EXPECT_EQ(readSetting("General", "SaveDir"), "kept");
    // The box keeps the text from load, which ran before kept was written to the settings.
    EXPECT_EQ(model.window.txtsavedir.text, "SmallVersion");
    EXPECT_EQ(model.SSTab1.selected(), MainWindowModel::tabStandard);
}

TEST_F(DirectoryChooser, ADirectoryDifferingOnlyInCaseIsTakenButTheSaveBoxFlagsIt) {
    // Where paths fold case, site and SITE are one directory and the two comparisons below could
    // not differ.
    if (platform::pathCompareFolds())
        GTEST_SKIP() << "one directory on this host";
    dir.makeDir("SITE");
    writeSetting("General", "HTMLDir", host("site"));
    browse("main", "SITE");
    model.chooser.okClick();
    EXPECT_EQ(model.window.txtsavedir.text, host("SITE"));
    // The chooser accepted SITE beside site, but the check made on leaving the save box ignores
    // letter case. Focus has to enter the box and leave it again for that check to run.
    model.setFocus("txtsavedir");
    model.setFocus("lstImages");
    expectMessage("You cannot save to the same directory as you opened the\n"
                  "Index HTML file from. Please choose another directory",
                  "Choose Another Save Directory");
    EXPECT_EQ(model.chooser.chooserMode, "main");
}

TEST_F(DirectoryChooser, OkWithoutAChangeAnswersNoUpdateByMode) {
    // Nothing stored yet: an empty path is no directory, so it cannot equal an empty setting.
    model.SSTab1.select(MainWindowModel::tabStandard);
    model.chooser.open("main");
    // Nothing was browsed to, so the chosen path is still empty. OK then reports that no update
    // was made, but closes the chooser all the same.
    model.chooser.okClick();
    expectMessage(noNewPath, "No Update");
    EXPECT_FALSE(model.chooser.isOpen());
    // The tab was set to Standard beforehand, so this shows that main mode moves to Advanced even
    // when nothing was chosen.
    EXPECT_EQ(model.SSTab1.selected(), MainWindowModel::tabAdvanced);
    EXPECT_EQ(readSetting("General", "SaveDir"), "");
    EXPECT_EQ(model.window.txtsavedir.text, "SmallVersion");

    model.toolbarClick(2);
    // A text that is not stored anywhere, so that any change OK made to the box would show.
    model.options.defaultDirChange("/typed");
    model.chooser.open("option");
    model.chooser.okClick();
    // The text is the same in both modes; the caption tells them apart.
    expectMessage(noNewPath, "No Update Performed");
    EXPECT_FALSE(model.chooser.isOpen());
    EXPECT_EQ(model.options.txtDefaultdir.text, "/typed");
}

TEST_F(DirectoryChooser, OkForTheOpenDirectoryFillsTheOptionsBoxOnly) {
    // Written after load, so the save box does not hold this path. The conflict that OK reports
    // below comes from the stored SaveDir.
    writeSetting("General", "SaveDir", host("out"));
    writeSetting("General", "HTMLDir", "/stored");
    model.toolbarClick(2);
    // Opens the chooser for the open directory, with the Options box as the place its result goes
    // to.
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
    EXPECT_EQ(readSetting("General", "HTMLDir"), "/stored");
    EXPECT_EQ(model.SSTab1.selected(), MainWindowModel::tabStandard);
}

TEST_F(DirectoryChooser, OkForTheOpenDirectoryAfterTheOptionsWindowClosedPutsItNowhere) {
    writeSetting("General", "HTMLDir", "/stored");
    model.toolbarClick(2);
    model.options.picGetdirClick();
    // The Options window closes while the chooser stays open, which leaves OK with no box to fill.
    model.options.cancelClick();
    model.chooser.dirChange(host("site"));
    model.chooser.okClick();
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_FALSE(model.chooser.isOpen());
    EXPECT_EQ(readSetting("General", "HTMLDir"), "/stored");
    // Opening the window anew reads the setting again, which proves that the chosen path was not
    // kept behind the closed window either.
    model.toolbarClick(2);
    EXPECT_EQ(model.options.txtDefaultdir.text, "/stored");
}

TEST_F(DirectoryChooser, CancelWarnsWhileTheSaveBoxIsTheOpenDirectory) {
    const char* text = "The Save and Open directories are still the same,\n"
                       "please pick another save directory";
    // A closing slash does not make two directories different, so site and site/ are warned of.
    // Two empty texts are equal but name no directory, so they are not.
    struct Case {
        const char* mode;
        std::string saveBox;
        std::string htmlDir;
        bool warned;
    } const cases[] = {
        {"main", host("site"), host("site"), true},
        {"option", host("site"), host("site") + "/", true},
        {"option", host("out"), host("site"), false},
        {"option", "", "", false}, // overwrite mode before any index file was opened
    };
    for (const auto& c : cases) {
        // Names the case in failures raised inside expectMessage too, which prints nothing of the
        // case itself.
        SCOPED_TRACE(std::string(c.mode) + "|" + c.saveBox + "|" + c.htmlDir);
        writeSetting("General", "HTMLDir", c.htmlDir);
        model.advanced.saveDirChange(c.saveBox);
        // The last case arrives with this tab already selected, and its empty box stays empty. A
        // real change of tab can refill an empty box, so take care when reordering the cases.
        model.SSTab1.select(MainWindowModel::tabStandard);
        model.chooser.open(c.mode);
        model.chooser.cancelClick();
        EXPECT_FALSE(model.chooser.isOpen());
        EXPECT_EQ(model.SSTab1.selected(), std::string(c.mode) == "main" ? MainWindowModel::tabAdvanced
                                                                         : MainWindowModel::tabStandard);
        if (c.warned)
            expectMessage(text, "Save/Open directory conflict");
        else
            EXPECT_TRUE(desktop.messages.empty());
        EXPECT_EQ(model.window.txtsavedir.text, c.saveBox);
    }
}

TEST_F(DirectoryChooser, OpeningAgainWhileOpenKeepsThePathAndTakesTheNewMode) {
    browse("option", "site");
    // No close in between, so the path survives and just the mode and caption change. The desktop
    // is still asked to show the window a second time.
    model.chooser.open("main");
    EXPECT_EQ(model.chooser.chosenPath, host("site"));
    EXPECT_EQ(model.chooser.Dir1.path, host("site"));
    EXPECT_EQ(model.chooser.caption, "Select Save Directory");
    EXPECT_EQ(model.chooser.chooserMode, "main");
    EXPECT_EQ(desktop.windowsShown.size(), 2u);

    model.chooser.cancelClick();
    // After a close, opening starts over with an empty path.
    model.chooser.open("main");
    EXPECT_EQ(model.chooser.chosenPath, "");
}

} // namespace
} // namespace kestrim::test

/*
 * Drives the restore window through the main window's model and compares real page files with
 * their text from before any run. The fixture takes that text first, since an overwrite run
 * replaces the pages and leaves the old ones as .bak copies. A test then makes the backups by
 * automatic runs or by a manual walk, opens the window with the toolbar button, picks pages and
 * copies, and restores or cancels. What the user would see is read back from the lists that
 * desktop keeps, so old entries must be cleared before a check that counts or indexes them.
 */
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/main/SiteFixture.h"

#include "platform/RunLock.h"

#include <gmock/gmock.h>

// The window "Restore Originals" opened from the main window's toolbar, after overwrite runs of the
// main window itself.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Counted from 1, as toolbarClick and toolbarEnabled take it; the Toolbar1 array counts from 0, so
// the same button is Toolbar1[4] there.
constexpr int restoreButton = 5;

class RestoreWindow : public MainWindowFixture {
  protected:
    RestoreWindow() {
        writeLookalikeSite(dir);
        // Must come before any run: the tests look up the untouched text by its path below site,
        // as in originals.at("index.htm").
        originals = dir.tree("site");
        load();
        model.standard.markSizeChange("1");
    }

    void open(CrawlScope scope) {
        model.processing.whatToBust = scope;
        model.openPathClick(dir.hostPath("site/index.htm"));
    }
    // Two overwrite runs of the whole site, then the site opened afresh as the Options leave it
    // at first, the index page alone.
    void overwriteTwice() {
        // Each run backs the pages up before it edits them, so index.bak holds the original and
        // index.bak.1 the page as the first run left it. A failed ASSERT here ends only this
        // helper, and the calling test goes on.
        open(CrawlScope::WholeSite);
        model.advanced.setOverwriteHtmlChecked(true);
        ASSERT_TRUE(model.btnKestrimClick());
        ASSERT_TRUE(model.btnKestrimClick());
        open(CrawlScope::IndexPage);
        desktop.messages.clear();
    }
    RestoreWindowModel& window() { return model.restore; }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const SharedText& line : model.restore.lstPages.lines)
            out.push_back(line.str());
        return out;
    }

    std::map<std::string, std::string> originals;
};

TEST_F(RestoreWindow, TheToolbarButtonWaitsForAnOpenSite) {
    const ToolButton& button = model.Toolbar1[restoreButton - 1];
    EXPECT_EQ(button.caption, "Restore");
    EXPECT_EQ(button.tooltip, "Restore Originals...");
    EXPECT_EQ(button.spokenName, "Restore Originals...");
    EXPECT_FALSE(model.toolbarEnabled(restoreButton));
    // The click goes straight to the model although the button is disabled, so the model itself
    // has to ignore it, without a window or a message.
    model.toolbarClick(restoreButton);
    EXPECT_TRUE(desktop.windowsShown.empty());
    EXPECT_TRUE(desktop.messages.empty());

    open(CrawlScope::IndexPage);
    EXPECT_TRUE(model.toolbarEnabled(restoreButton));
    model.toolbarClick(restoreButton); // an untouched site has nothing to restore
    EXPECT_TRUE(desktop.windowsShown.empty());
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].caption, "Kestrim Restore Originals");
    EXPECT_EQ(desktop.messages[0].text, "No page of this site has a backup to restore.");
}

TEST_F(RestoreWindow, ListsEveryPageOfTheSiteWithItsOldestCopyChosen) {
    overwriteTwice();
    model.toolbarClick(restoreButton);
    EXPECT_THAT(desktop.windowsShown, ElementsAre(ShownWindow{"frmRestore", WindowMode::Modal}));
    ASSERT_TRUE(window().isOpen());
    // The opening knew the index page alone; the restore looks at the whole site.
    EXPECT_THAT(lines(), ElementsAre("index.htm: index.bak (oldest)", "more.htm: more.bak (oldest)"));
    EXPECT_EQ(window().lstPages.selected, (std::vector<bool>{true, true}));
    ASSERT_EQ(window().cmbCopy.items.size(), 2u);
    // The byte count ties the first entry to the text from before both runs.
    EXPECT_THAT(
        window().cmbCopy.items[0],
        StartsWith("index.bak (oldest), " + std::to_string(originals.at("index.htm").size()) + " bytes, "));
    EXPECT_THAT(window().cmbCopy.items[1], StartsWith("index.bak.1, "));
    EXPECT_EQ(window().cmbCopy.text, window().cmbCopy.items[0]);

    // The page clicked decides whose copy is being chosen, so copy 1 is set for more.htm while
    // index.htm keeps its oldest.
    window().pageClick(1);
    window().copyClick(1);
    EXPECT_THAT(lines(), ElementsAre("index.htm: index.bak (oldest)", "more.htm: more.bak.1"));
    EXPECT_EQ(window().chosenCopy(1), 1u);
    // With no page ticked the button is off, and a click that arrives anyway must leave the window
    // open.
    window().pagesSelectionChange({false, false});
    EXPECT_FALSE(window().btnRestore.enabled);
    window().restoreClick();
    EXPECT_TRUE(window().isOpen());
    window().cancelClick();
    EXPECT_FALSE(window().isOpen());
    EXPECT_THAT(desktop.windowsClosed, ElementsAre("frmRestore"));
    EXPECT_NE(dir.read("site/index.htm"), originals.at("index.htm"));
}

TEST_F(RestoreWindow, RestoresTheTickedPagesSaysWhatAndShowsTheSiteAgain) {
    overwriteTwice();
    model.toolbarClick(restoreButton);
    window().pagesSelectionChange({true, false});
    window().restoreClick();
    EXPECT_TRUE(desktop.questions.empty());
    EXPECT_FALSE(window().isOpen());
    EXPECT_EQ(dir.read("site/index.htm"), originals.at("index.htm"));
    EXPECT_NE(dir.read("site/more.htm"), originals.at("more.htm"));
    // One of these converted pictures must outlive the removal that the message reports, because
    // more.htm was not ticked and still stands as the run left it.
    EXPECT_TRUE(dir.exists("site/img/logo-gifKS.jpg") || dir.exists("site/img/lolaKS.jpg"));
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages[0].caption, "Kestrim Restore Originals");
    EXPECT_THAT(desktop.messages[0].text,
                StartsWith("Restored:\n" + dir.hostPath("site/index.htm") + " from index.bak\n\nRemoved "));
    // Shown again as it is now: the index page's own pictures.
    EXPECT_THAT(model.standard.lstImages.lines[0].str(), HasSubstr("lola.gif"));
}

TEST_F(RestoreWindow, AsksBeforePuttingACopyOverAPageChangedAfterTheRun) {
    overwriteTwice();
    const std::string changed = dir.read("site/more.htm") + "<P>Added by hand";
    dir.write("site/more.htm", changed);
    // No has to come first: it leaves the edited page in place for the second pass, whereas Yes
    // would put the original back and leave nothing to ask about.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        desktop.messages.clear();
        desktop.questions.clear();
        desktop.yesNoAnswers = {yes};
        model.toolbarClick(restoreButton);
        ASSERT_TRUE(window().isOpen());
        EXPECT_EQ(lines().at(1), "more.htm: more.bak (oldest), changed after the last run");
        window().pageClick(1);
        EXPECT_THAT(window().lblPageState.caption, StartsWith("Changed after the last run"));
        window().restoreClick();
        ASSERT_EQ(desktop.questions.size(), 1u);
        EXPECT_EQ(desktop.questions[0].caption, "Kestrim Restore Originals");
        EXPECT_EQ(desktop.questions[0].text,
                  "These pages were changed after the last Kestrim run, or Kestrim does not know how the run "
                  "left them:\n" +
                      dir.hostPath("site/more.htm") +
                      "\nRestore the chosen copies over them all the same? What was changed would be lost.");
        EXPECT_EQ(dir.read("site/more.htm"), yes ? originals.at("more.htm") : changed);
        ASSERT_FALSE(desktop.messages.empty());
        if (!yes) {
            EXPECT_THAT(desktop.messages[0].text,
                        HasSubstr("Not restored:\n" + dir.hostPath("site/more.htm") +
                                  ": the page was changed after the last run"));
        }
    }
    // This page was not edited after the runs, so it is restored without being named in the
    // question.
    EXPECT_EQ(dir.read("site/index.htm"), originals.at("index.htm"));
}

TEST_F(RestoreWindow, EndsAWalkFirstAndLeavesTheSiteToARunThatHoldsIt) {
    open(CrawlScope::WholeSite);
    model.advanced.setOverwriteHtmlChecked(true);
    model.btnManualClick();
    ASSERT_TRUE(model.manual.walking());
    model.manual.btnSaveImageClick();
    model.toolbarClick(restoreButton);
    EXPECT_FALSE(model.manual.walking());
    ASSERT_TRUE(window().isOpen());
    // The walk's end recorded the pages as it left them.
    EXPECT_THAT(lines(), ElementsAre("index.htm: index.bak (oldest)", "more.htm: more.bak (oldest)"));
    ASSERT_NE(dir.read("site/index.htm"), originals.at("index.htm"));

    std::unique_ptr<platform::RunLock> other;
    // The test itself holds the site's lock here, as another run would. The restore must then
    // report the site busy, change no page and keep the window open, so that the same click works
    // once other.reset() gives the lock up.
    ASSERT_EQ(platform::RunLock::take(dir.path("site"), other), platform::RunLock::Outcome::Taken);
    desktop.messages.clear();
    window().restoreClick();
    EXPECT_TRUE(window().isOpen());
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Site Busy"));
    EXPECT_NE(dir.read("site/index.htm"), originals.at("index.htm"));
    other.reset();
    window().restoreClick();
    EXPECT_TRUE(desktop.questions.empty());
    EXPECT_EQ(dir.tree("site").at("index.htm"), originals.at("index.htm"));
    EXPECT_EQ(dir.tree("site").at("more.htm"), originals.at("more.htm"));
}

} // namespace
} // namespace kestrim::test

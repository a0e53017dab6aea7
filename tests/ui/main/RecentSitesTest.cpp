#include "tests/ui/MainWindowFixture.h"


#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include <string>
#include <vector>

// The sites opened last, as Open offers them and its dialog starts from them, and the pages that a
// drop on the window opens.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecentSites : public MainWindowFixture {
protected:
    RecentSites() { load(); }
    // A site below `name`/ with one picture over the mark; its index page in host form.
    std::string site(const std::string& name) {
        dir.write(name + "/index.htm", "<IMG SRC=big.gif>");
        dir.write(name + "/big.gif", std::string(40000, 'a'));
        return dir.hostPath(name + "/index.htm");
    }
    std::vector<std::string> stored() const {
        std::vector<std::string> keys;
        for (int i = 1; i <= 6; ++i)
            keys.push_back(platform::readSetting("Recent Sites", "Site" + std::to_string(i)));
        return keys;
    }
};

TEST_F(RecentSites, TheFiveOpenedLastAreKeptNewestFirstEachOnce) {
    std::vector<std::string> pages;
    for (int i = 0; i < 7; ++i)
        pages.push_back(site("s" + std::to_string(i)));
    for (const std::string& page : pages)
        model.openPathClick(page);
    desktop.openFileAnswers.push_back(pages[3]); // and once more through the dialog
    model.toolbarClick(1);
    EXPECT_THAT(model.recentSites, ElementsAre(pages[3], pages[6], pages[5], pages[4], pages[2]));
    EXPECT_THAT(stored(), ElementsAre(pages[3], pages[6], pages[5], pages[4], pages[2], ""));
    // A new window reads them from the settings.
    MainWindowModel next(desktop, files);
    next.load();
    EXPECT_EQ(next.recentSites, model.recentSites);
}

// A settings file edited by hand, or pages gone since: only pages that are still files are offered,
// and the next opening stores the list without the others.
TEST_F(RecentSites, AGonePageIsDroppedAndOddEntriesArePassedOver) {
    const std::string kept = site("kept");
    const std::string gone = site("gone");
    dir.makeDir("folder.htm");
    dir.write("Kestrim.ini", "[Recent Sites]\nSite1=" + gone + "\nSite2=index.htm\nSite3=" + dir.hostPath("folder.htm") +
                                 "\nSite4=" + kept + "\nSite5=" + kept + "\nSite6=" + site("sixth") +
                                 "\n[recent sites]\nSite1=\xff\x01\n");
    std::filesystem::remove(dir.hostPath("gone/index.htm"));
    model.refreshRecentSites();
    EXPECT_THAT(model.recentSites, ElementsAre(kept));
    const std::string other = site("other");
    model.openPathClick(other);
    EXPECT_THAT(model.recentSites, ElementsAre(other, kept));
    EXPECT_THAT(stored(), ElementsAre(other, kept, "", "", "", site("sixth")));
    // What the settings file cannot hold as it is, is not stored.
    dir.write("trailing/index.htm ", "<P>");
    model.openPathClick(dir.hostPath("trailing/index.htm "));
    EXPECT_THAT(model.recentSites, ElementsAre(other, kept));
}

TEST_F(RecentSites, ARecentSiteOpensAsOpenDoesAndAGoneOneSaysSo) {
    const std::string first = site("first");
    const std::string second = site("second");
    model.openPathClick(first);
    model.openPathClick(second);
    desktop.messages.clear();
    model.openRecentClick(1);
    EXPECT_THAT(model.standard.lstImages.lines, ElementsAre(dir.hostPath("first/big.gif")));
    EXPECT_TRUE(model.standard.btnManual.enabled);
    EXPECT_THAT(model.recentSites, ElementsAre(first, second));
    EXPECT_THAT(desktop.openFileRequests, IsEmpty());

    std::filesystem::remove(dir.hostPath("second/index.htm"));
    model.openRecentClick(1); // gone since the list was read
    EXPECT_THAT(desktop.captions(), ElementsAre("Open File Error", "No Images to Bust."));
    EXPECT_EQ(desktop.messages[0].text, "Cannot Open" + second);
    EXPECT_THAT(model.recentSites, ElementsAre(first));
    desktop.messages.clear();
    model.openRecentClick(5);
    EXPECT_THAT(desktop.messages, IsEmpty());
}

// The Options' rule comes first: a default directory, or with "Open in last used Directory" the
// directory it keeps. Where neither names one, the dialog starts in the folder of the page opened
// last; its history holds the recent sites' folders.
TEST_F(RecentSites, TheDialogStartsInTheOptionsDirectoryElseInTheLastFolderUsed) {
    const std::string first = site("first");
    const std::string second = site("second");
    const auto initialDirectory = [&] {
        model.toolbarClick(1); // cancelled
        return desktop.openFileRequests.back().initialDirectory;
    };
    EXPECT_EQ(initialDirectory(), "");
    struct Case {
        const char* openOption;
        std::string htmlDir;
        std::string starts;
    } const cases[] = {
        {"default", dir.hostPath("first"), dir.hostPath("first")},
        {"default", "", dir.hostPath("second")},
        {"", "", dir.hostPath("second")},
        {"last", "", dir.hostPath("second")}, // just chosen in the Options, which removed HTMLDir
    };
    model.openPathClick(first);
    model.openPathClick(second);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.openOption) + " " + c.htmlDir);
        platform::writeSetting("General", "OpenOption", c.openOption);
        platform::writeSetting("General", "HTMLDir", c.htmlDir);
        EXPECT_EQ(initialDirectory(), c.starts);
        EXPECT_THAT(desktop.openFileRequests.back().history, ElementsAre(dir.hostPath("second"), dir.hostPath("first")));
    }
    // With "last", each opening keeps its directory, as before.
    desktop.openFileAnswers.push_back(first);
    model.toolbarClick(1);
    EXPECT_EQ(initialDirectory(), dir.hostPath("first"));
    // The newest site's folder gone: the dialog chooses.
    platform::writeSetting("General", "HTMLDir", "");
    std::filesystem::remove_all(dir.hostPath("first"));
    EXPECT_EQ(initialDirectory(), "");
}

TEST_F(RecentSites, APageDroppedOnTheWindowOpensWhenItIsAnHtmlFile) {
    dir.makeDir("pages.htm");
    const std::pair<std::string, bool> cases[] = {
        {dir.hostPath("a/index.htm"), true},   {dir.hostPath("a/INDEX.HTML"), true},
        {dir.hostPath("a/index.html"), true},  {dir.hostPath("a/notes.txt"), false},
        {dir.hostPath("a/htm"), false},        {dir.hostPath("pages.htm"), false},
        {dir.hostPath("a/index.htm.bak"), false},
    };
    for (const auto& [path, accepted] : cases)
        EXPECT_EQ(model.acceptsDroppedFile(path), accepted) << path;
}

// A desktop whose progress report lets a test act in the middle of a run.
class ProbingDesktop : public ScriptedDesktop {
public:
    std::function<void()> atProgress;
    void showProgress(const RunProgress& progress) override {
        ScriptedDesktop::showProgress(progress);
        if (atProgress && !progress.stage.empty())
            atProgress();
    }
};

TEST(DroppedPage, NoPageIsTakenWhileARunGoesOn) {
    TempDir dir;
    platform::appPaths().settingsPath = dir.path("Kestrim.ini");
    dir.write("site/index.htm", "<IMG SRC=a.gif>");
    dir.write("site/a.gif", std::string(40000, 'a'));
    ProbingDesktop desktop;
    platform::DiskFiles files;
    MainWindowModel model(desktop, files);
    model.load();
    model.openPathClick(dir.hostPath("site/index.htm"));
    std::vector<bool> accepted;
    desktop.atProgress = [&] { accepted.push_back(model.acceptsDroppedFile(dir.hostPath("site/index.htm"))); };
    EXPECT_TRUE(model.btnKestrimClick());
    platform::appPaths() = platform::AppPaths{};
    ASSERT_FALSE(accepted.empty());
    EXPECT_THAT(accepted, ::testing::Each(false));
    EXPECT_TRUE(model.acceptsDroppedFile(dir.hostPath("site/index.htm")));
}

} // namespace
} // namespace kestrim::test

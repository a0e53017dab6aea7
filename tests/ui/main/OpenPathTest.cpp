/*
 * Opens a page by its path through openPathClick and checks what the window holds afterwards. The
 * fixture writes a page with one 40,000 byte picture and loads the window, so a test starts with
 * no page open. A readable path fills the list, enables the start button and stores the directory;
 * an unreadable one ends in two message boxes and an empty list.
 */
#include "tests/ui/MainWindowFixture.h"

#include <filesystem>
#include <unistd.h>

namespace kestrim::test {
namespace {

// Opening a page named on the command line, as the Open button opens a chosen file.
class OpenPath : public MainWindowFixture {
protected:
    OpenPath() {
        dir.write("site/index.htm", "<IMG SRC=big.gif>");
        dir.write("site/big.gif", std::string(40000, 'a'));
        load();
    }
};

TEST_F(OpenPath, AnExistingPageIsListedWithoutTheDialog) {
    // With this option an opening stores the page's directory, which the last check reads back.
    platform::writeSetting("General", "OpenOption", "last");
    model.openPathClick(dir.hostPath("site/index.htm"));
    EXPECT_TRUE(desktop.openFileRequests.empty());
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(model.standard.lstImages.lines, std::vector<SharedText>{dir.hostPath("site/big.gif")});
    EXPECT_TRUE(model.standard.btnKestrim.enabled);
    EXPECT_TRUE(model.processing.compressionChosen);
    EXPECT_EQ(platform::readSetting("General", "HTMLDir"), dir.hostPath("site"));
}

TEST_F(OpenPath, APageThatCannotBeReadGetsTheOpenButtonsMessages) {
    // A directory with a page's name exists but cannot be read as a file, so existence alone does
    // not make a path good.
    dir.makeDir("site/folder.htm");
    std::vector<std::string> unreadable{dir.hostPath("site/missing.htm"), dir.hostPath("site/folder.htm")};
    if (::geteuid() != 0) { // the superuser reads any file
        dir.write("site/locked.htm", "<IMG SRC=big.gif>");
        std::filesystem::permissions(dir.hostPath("site/locked.htm"), std::filesystem::perms::none);
        unreadable.push_back(dir.hostPath("site/locked.htm"));
    }
    for (const std::string& path : unreadable) {
        // Messages pile up on the desktop, so each path needs an empty list to show just its own
        // two boxes.
        desktop.messages.clear();
        model.openPathClick(path);
        ASSERT_EQ(desktop.captions(), (std::vector<std::string>{"Open File Error", "No Images to Bust."})) << path;
        EXPECT_EQ(desktop.messages[0].text, "Cannot Open" + path);
        EXPECT_TRUE(model.standard.lstImages.lines.empty()) << path;
        EXPECT_FALSE(model.standard.btnKestrim.enabled) << path;
    }
}

} // namespace
} // namespace kestrim::test

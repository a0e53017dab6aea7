#include "tests/support/ImageFixtures.h"
#include "tests/ui/MainWindowFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace kestrim::test {
namespace {

namespace fs = std::filesystem;

// A small site whose index page shows a GIF thumbnail and whose other page shows the JPEG of the
// same name beside it.
class RepeatRun : public MainWindowFixture {
protected:
    RepeatRun() {
        dir.write("site/index.htm", "<HTML><BODY>\n<IMG SRC=\"img/lola.gif\">\n<IMG SRC=\"img/logo.gif\" BORDER=0>\n"
                                    "<A HREF=\"more.htm\">more</A>\n</BODY></HTML>\n");
        dir.write("site/more.htm", "<HTML><BODY>\n<IMG SRC=\"img/lola.jpg\">\n<IMG SRC=\"img/logo.gif\">\n"
                                   "</BODY></HTML>\n");
        dir.makeDir("site/img");
        writeGif(dir.hostPath("site/img/lola.gif"), {.width = 78, .height = 144, .globalColours = 256});
        writeGif(dir.hostPath("site/img/logo.gif"), {.width = 120, .height = 90, .globalColours = 256});
        writeJpeg(dir.hostPath("site/img/lola.jpg"), {.width = 248, .height = 432, .quality = 95});
    }

    // Opens the site with every page crawled and every file over the 1 Kb mark selected.
    void openSite() {
        desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
        model.load();
        model.site().whatToBust = "All";
        model.markSizeChange("1");
        model.toolbarClick(1);
    }

    std::map<std::string, std::string> tree(const std::string& relative) const {
        std::map<std::string, std::string> files;
        const fs::path root = dir.hostPath(relative);
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).generic_string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }
};

TEST_F(RepeatRun, AGifAndAJpegOfOneNameGetNewFilesOfTheirOwn) {
    openSite();
    ASSERT_TRUE(model.btnKestrimClick());
    const auto out = tree("site/SmallVersion");
    EXPECT_NE(out.at("index.htm").find("<IMG SRC=\"img/lola-gifKS.jpg\" LOWSRC=\"img/lola-gifLS.jpg\" HEIGHT=144 "
                                       "WIDTH=78"),
              std::string::npos);
    EXPECT_NE(out.at("more.htm").find("<IMG SRC=\"img/lolaKS.jpg\" LOWSRC=\"img/lolaLS.jpg\" HEIGHT=432 WIDTH=248"),
              std::string::npos);
    for (const char* name : {"img/lola-gifKS.jpg", "img/lola-gifLS.jpg"})
        EXPECT_EQ(readJpegFacts(dir.hostPath("site/SmallVersion/" + std::string(name))).width, 78) << name;
    for (const char* name : {"img/lolaKS.jpg", "img/lolaLS.jpg"})
        EXPECT_EQ(readJpegFacts(dir.hostPath("site/SmallVersion/" + std::string(name))).width, 248) << name;
}

} // namespace
} // namespace kestrim::test

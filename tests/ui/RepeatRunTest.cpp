#include "tests/support/ImageFixtures.h"
#include "tests/ui/MainWindowFixture.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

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
        model.standard.markSizeChange("1");
        model.toolbarClick(1);
    }

    // Every file below `relative` by name, with a hash of its bytes (short failure messages).
    std::map<std::string, std::size_t> fingerprints(const std::string& relative) const {
        std::map<std::string, std::size_t> files;
        for (const auto& [name, bytes] : tree(relative))
            files[name] = std::hash<std::string>{}(bytes);
        return files;
    }

    std::map<std::string, std::string> tree(const std::string& relative) const { return dir.tree(relative); }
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

// The values of every SRC and LOWSRC attribute of the page's tags, and how many LOWSRC each tag holds.
struct PictureReferences {
    std::vector<std::string> values;
    std::vector<int> lowsrcsPerTag;
};

PictureReferences pictureReferences(const std::string& page) {
    PictureReferences found;
    static const std::regex tag("<[^>]*>");
    static const std::regex attribute("(lowsrc|src)\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
    for (std::sregex_iterator t(page.begin(), page.end(), tag), end; t != end; ++t) {
        const std::string text = t->str();
        int lowsrcs = 0;
        for (std::sregex_iterator a(text.begin(), text.end(), attribute); a != end; ++a) {
            found.values.push_back((*a)[2]);
            lowsrcs += (*a)[1].length() == 6 ? 1 : 0;
        }
        found.lowsrcsPerTag.push_back(lowsrcs);
    }
    return found;
}

// Run again over pages the first run rewrote, the rows still name the original pictures: every
// picture of both passes is missing from its page, and the user answers one box for all of them.
TEST_F(RepeatRun, ASecondOverwriteRunShowsItsMissingImagesInOneBox) {
    openSite();
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    desktop.messages.clear();
    ASSERT_TRUE(model.btnKestrimClick());
    ASSERT_EQ(desktop.captions(), (std::vector<std::string>{"Kestrim Missing Image", "Kestrim Site Busted!"}));
    const auto missing = [&](const char* reference, const char* page) {
        return "Cannot find the image " + std::string(reference) + " in the file " + dir.hostPath(page);
    };
    std::string expected;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [reference, page] : std::vector<std::pair<const char*, const char*>>{
                 {"img/lola.gif", "site/index.htm"},
                 {"img/logo.gif", "site/index.htm"},
                 {"img/lola.jpg", "site/more.htm"},
                 {"img/logo.gif", "site/more.htm"}})
            expected += (expected.empty() ? "" : "\n") + missing(reference, page);
    EXPECT_EQ(desktop.messages[0].text, expected);
}

TEST_F(RepeatRun, OverwritingAgainConvertsOnlyWhatIsNew) {
    openSite();
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    const auto first = fingerprints("site/img");
    ASSERT_TRUE(first.count("logoKS.jpg") && first.count("lola-gifLS.jpg") && first.count("lolaKS.jpg"));
    const std::string firstIndex = dir.read("site/index.htm");

    // The slimmed site opened and slimmed again: nothing new to do.
    openSite();
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(fingerprints("site/img"), first);
    EXPECT_EQ(dir.read("site/index.htm"), firstIndex);

    // One picture added to a slimmed page: it alone is converted.
    writeGif(dir.hostPath("site/img/new.gif"), {.width = 100, .height = 80, .globalColours = 256});
    std::string index = firstIndex;
    index.insert(index.find("</BODY>"), "<IMG SRC=\"img/new.gif\">\n");
    dir.write("site/index.htm", index);
    desktop.messages.clear();
    openSite();
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    auto third = fingerprints("site/img");
    EXPECT_TRUE(third.count("newKS.jpg") && third.count("newLS.jpg"));
    third.erase("newKS.jpg");
    third.erase("newLS.jpg");
    third.erase("new.gif");
    EXPECT_EQ(third, first) << "no earlier file converted again";
    EXPECT_NE(dir.read("site/index.htm").find("<IMG SRC=\"img/newKS.jpg\" LOWSRC=\"img/newLS.jpg\" HEIGHT=80 WIDTH=100"),
              std::string::npos);

    for (const char* page : {"site/index.htm", "site/more.htm"}) {
        SCOPED_TRACE(page);
        const PictureReferences references = pictureReferences(dir.read(page));
        for (const int lowsrcs : references.lowsrcsPerTag)
            EXPECT_LE(lowsrcs, 1);
        for (const auto& value : references.values)
            EXPECT_TRUE(dir.exists("site/" + value)) << value;
    }
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages.back().caption, "Kestrim Site Busted!");
    EXPECT_EQ(desktop.messages.size(), 1u);
}

} // namespace
} // namespace kestrim::test

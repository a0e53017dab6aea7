#include "tests/run/RunFixture.h"

#include "tests/support/ImageFixtures.h"

#include <string>
#include <vector>

namespace kestrim::test {
namespace {

// A site whose pictures the choices for today's browsers change: photos of 1600x1200 shown
// smaller and at more than half their size, one of them on two pages at two sizes, and a line
// drawing that a JPEG spoils.
class ModernChoicesRun : public RunFixture {
protected:
    ModernChoicesRun() {
        dir.write("site/index.htm", "<IMG SRC=\"small.jpg\" WIDTH=400 HEIGHT=300>\n"
                                    "<IMG SRC=\"large.jpg\" WIDTH=1000 HEIGHT=750>\n"
                                    "<IMG SRC=\"twice.jpg\" WIDTH=400 HEIGHT=300>\n"
                                    "<IMG SRC=\"lines.gif\">\n<A HREF=\"more.htm\">more</A>\n");
        dir.write("site/more.htm", "<IMG SRC=\"twice.jpg\" WIDTH=1000 HEIGHT=750>\n");
        for (const char* name : {"small.jpg", "large.jpg", "twice.jpg"})
            writeJpeg(host(std::string("site/") + name),
                      {.width = 1600, .height = 1200, .quality = 92, .rgb = smoothPicture(1600, 1200)});
        writeGif(host("site/lines.gif"), lineArtGif(320, 240));
    }

    void runWith(const ModernChoices& choices) {
        open();
        SlimOptions options;
        options.modern = choices;
        ASSERT_TRUE(run(options).started);
    }
    JpegFacts facts(const std::string& name) const { return readJpegFacts(host("site/SmallVersion/" + name)); }
};

TEST_F(ModernChoicesRun, ProgressiveFitAndGuardTogether) {
    runWith({.progressive = true, .fit = true, .guard = true});
    const struct {
        const char* file;
        int width, height;
    } made[] = {
        {"smallKS.jpg", 800, 600},   {"smallLS.jpg", 800, 600},   // twice the shown 400x300
        {"largeKS.jpg", 1600, 1200}, {"largeLS.jpg", 1600, 1200}, // twice 1000x750 is capped at the picture
        {"twiceKS.jpg", 1600, 1200},                              // one file for both pages: the larger showing
    };
    for (const auto& m : made) {
        const JpegFacts f = facts(m.file);
        ASSERT_TRUE(f.ok) << m.file;
        EXPECT_EQ(f.width, m.width) << m.file;
        EXPECT_EQ(f.height, m.height) << m.file;
        EXPECT_TRUE(f.progressive) << m.file;
    }
    // The line drawing is not replaced: its page keeps it, and the original is copied.
    EXPECT_FALSE(dir.exists("site/SmallVersion/linesKS.jpg"));
    EXPECT_EQ(dir.read("site/SmallVersion/lines.gif"), dir.read("site/lines.gif"));
    const std::string index = dir.read("site/SmallVersion/index.htm");
    EXPECT_NE(index.find("<IMG SRC=\"smallKS.jpg\" LOWSRC=\"smallLS.jpg\" WIDTH=400 HEIGHT=300 ALT="), std::string::npos)
        << index;
    EXPECT_NE(index.find("<IMG SRC=\"lines.gif\" LOWSRC=\"linesLS.jpg\""), std::string::npos) << index;
    EXPECT_EQ(dir.read("site/SmallVersion/more.htm").find("<IMG SRC=\"twiceKS.jpg\" LOWSRC=\"twiceLS.jpg\" WIDTH=1000 "
                                                          "HEIGHT=750 ALT="),
              0u);
}

TEST_F(ModernChoicesRun, LazyMarksTheThirdImageOfAPageOnwardOnceThroughBothPasses) {
    runWith({.lazy = true});
    std::vector<std::size_t> marks; // per line of the page: how often it holds the attributes
    const std::string index = dir.read("site/SmallVersion/index.htm");
    std::size_t begin = 0;
    for (std::size_t end = index.find('\n'); end != std::string::npos; begin = end + 1, end = index.find('\n', begin)) {
        std::size_t count = 0;
        for (std::size_t at = index.find("loading=", begin); at < end; at = index.find("loading=", at + 1))
            ++count;
        marks.push_back(count);
    }
    marks.resize(5); // the lines of the page as written, not the line ends the writes added
    EXPECT_EQ(marks, (std::vector<std::size_t>{0, 0, 1, 1, 0})) << index;
    EXPECT_NE(index.find("<IMG SRC=\"twiceKS.jpg\" LOWSRC=\"twiceLS.jpg\" WIDTH=400 HEIGHT=300 loading=\"lazy\" "
                         "decoding=\"async\" ALT=\"twiceKS.jpg "),
              std::string::npos)
        << index;
    EXPECT_EQ(dir.read("site/SmallVersion/more.htm").find("loading="), std::string::npos); // its first image
}

} // namespace
} // namespace kestrim::test

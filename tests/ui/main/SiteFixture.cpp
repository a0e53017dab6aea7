/*
 * Writes two small sites, page texts and generated pictures, below a temporary directory, and
 * looks through a site's pages for links that lead to no file. The writers lay down the files that
 * the page texts name, so a picture renamed in one place has to be renamed in the other.
 */
#include "tests/ui/main/SiteFixture.h"

#include "tests/support/ImageFixtures.h"

#include <filesystem>
#include <regex>

namespace kestrim::test {

namespace {

// missing.gif is never written, so brokenReferences lists it for the site as it stands here.
// frame.gif is named only in the applet's VALUE, which that search does not look at.
const char* const indexPage = R"(<HTML><BODY>
<IMG SRC="images/photo.jpg" BORDER=0>
<IMG SRC="images/trans.gif">
<IMG SRC="images/anim.gif">
<IMG SRC="images/map.gif" USEMAP="#nav">
<MAP NAME=nav><AREA SHAPE=rect COORDS=0,0,50,20 HREF=sub/page.htm></MAP>
<IMG SRC="../outside/far.jpg">
<IMG SRC="missing.gif">
<APPLET CODE=Clock WIDTH=100 HEIGHT=40><PARAM NAME=frames VALUE=images/frame.gif></APPLET>
<A HREF="sub/page.htm">Sub</A>
</BODY></HTML>
)";

const char* const subPage = R"(<HTML><BODY>
<IMG SRC="../images/photo.jpg">
<IMG SRC=local.jpg HEIGHT=1>
<A HREF="../index.htm">Home</A>
</BODY></HTML>
)";

GifOptions animatedGif() {
    GifOptions gif;
    gif.width = 120;
    gif.height = 90;
    gif.frames.push_back(GifFrameOptions{});
    return gif;
}

} // namespace

std::map<std::string, std::string> writeAutoSite(const TempDir& dir) {
    dir.write("site/index.htm", indexPage);
    dir.write("site/sub/page.htm", subPage);
    // The page above has already brought site/sub into being, which local.jpg needs; these two
    // directories have no page to do so.
    dir.makeDir("site/images");
    dir.makeDir("outside");
    writeJpeg(dir.hostPath("site/images/photo.jpg"), {.width = 200, .height = 150, .quality = 95});
    writeJpeg(dir.hostPath("site/sub/local.jpg"), {.width = 160, .height = 120, .quality = 95});
    writeJpeg(dir.hostPath("outside/far.jpg"), {.width = 160, .height = 120, .quality = 95});
    writeGif(dir.hostPath("site/images/trans.gif"), transparentGif());
    writeGif(dir.hostPath("site/images/anim.gif"), animatedGif());
    writeGif(dir.hostPath("site/images/map.gif"), {.width = 120, .height = 90});
    writeGif(dir.hostPath("site/images/frame.gif"), {.width = 120, .height = 90});
    dir.write("site/Clock.class", std::string(3000, 'c'));
    // Read back from the disk, and from site/ only: outside/far.jpg is not in the map.
    return dir.tree("site");
}

void writeLookalikeSite(const TempDir& dir) {
    dir.write("site/index.htm", "<HTML><BODY>\n<IMG SRC=\"img/lola.gif\">\n<IMG SRC=\"img/logo.gif\" BORDER=0>\n"
                                "<A HREF=\"more.htm\">more</A>\n</BODY></HTML>\n");
    dir.write("site/more.htm", "<HTML><BODY>\n<IMG SRC=\"img/lola.jpg\">\n<IMG SRC=\"img/logo.gif\">\n"
                               "</BODY></HTML>\n");
    dir.makeDir("site/img");
    writeGif(dir.hostPath("site/img/lola.gif"), {.width = 78, .height = 144, .globalColours = 256});
    writeGif(dir.hostPath("site/img/logo.gif"), {.width = 120, .height = 90, .globalColours = 256});
    writeJpeg(dir.hostPath("site/img/lola.jpg"), {.width = 248, .height = 432, .quality = 95});
}

std::vector<std::string> brokenReferences(const TempDir& dir, const std::string& tree) {
    namespace fs = std::filesystem;
    // Group 1 is a quoted value, group 2 a bare one that ends at a space, a quote or the closing
    // bracket, as in HREF=sub/page.htm.
    static const std::regex reference(R"re((?:SRC|HREF)=(?:"([^"]*)"|([^\s>"]+)))re", std::regex::icase);
    std::vector<std::string> broken;
    const fs::path root = dir.hostPath(tree);
    for (const auto& [name, content] : dir.tree(tree)) {
        if (!name.ends_with(".htm"))
            continue;
        const fs::path pageDir = (root / name).parent_path();
        for (std::sregex_iterator it(content.begin(), content.end(), reference), end; it != end; ++it) {
            // Asks whether the group matched, not whether it is empty: SRC="" is a quoted value
            // too, and is listed as broken because it leads to the page's directory, not to a
            // file.
            const std::string value = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            // Values count from the page's own directory, so ../images/photo.jpg in sub/page.htm
            // is site/images/photo.jpg. A web address or a #fragment would be looked up as a file
            // name as well.
            if (!fs::is_regular_file(pageDir / value))
                broken.push_back(name + ": " + value);
        }
    }
    return broken;
}

} // namespace kestrim::test

/*
 * Writes the sample site to a temporary directory and opens it in the main window model for the
 * tests built on it. The constructor only prepares files and queues the answer to the file dialog;
 * a test may still change the site before it calls openSite.
 */
#include "tests/ui/SiteFixture.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace kestrim::test {

namespace {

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
    // The added frame is what makes the picture animated; the options already come with one.
    gif.frames.push_back(GifFrameOptions{});
    return gif;
}

} // namespace

AutoSiteFixture::AutoSiteFixture() {
    dir.write("site/index.htm", indexPage);
    dir.write("site/sub/page.htm", subPage);
    // Only directories without a page need making: site/sub came with the page written there.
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
    // Taken after the last write below site, so it covers the whole site; outside/far.jpg is not
    // in it.
    originals = tree("site");
    desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
}

void AutoSiteFixture::openSite() {
    // Crawl depth and size mark are chosen first, so they are in place when the last call opens
    // the site.
    model.load();
    model.site().whatToBust = "All";
    model.standard.markSizeChange("1");
    model.toolbarClick(1);
}

} // namespace kestrim::test

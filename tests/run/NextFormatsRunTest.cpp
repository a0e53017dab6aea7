#include "tests/run/RunFixture.h"
#include "tests/run/WalkFixture.h"

#include "imaging/ModernStamp.h"
#include "imaging/WebpCodec.h"
#include "tests/support/ImageFixtures.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrim::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A site with one picture of each kind the next-generation formats treat differently: a photo the
// run replaces, a GIF with a transparent colour and an animated GIF that stay as they are, and a
// GIF so small that no other file of it is smaller.
class NextFormatsRun : public RunFixture {
protected:
    // Diagonal bands of the 16 colours, as a drawing's flat areas are.
    static std::vector<std::uint8_t> bands(int width, int height, int shift) {
        std::vector<std::uint8_t> indices;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                indices.push_back(static_cast<std::uint8_t>(((x + y) / 6 + shift) % 16));
        return indices;
    }

    NextFormatsRun() {
        dir.write("site/index.htm", "<IMG SRC=\"photo.jpg\">\n<IMG SRC=\"clear.gif\">\n<IMG SRC=\"moving.gif\">\n"
                                    "<IMG SRC=\"tiny.gif\">\n<A HREF=\"sub/more.htm\">more</A>\n");
        dir.write("site/sub/more.htm", "<IMG SRC=\"../photo.jpg\" WIDTH=200 HEIGHT=150>\n");
        writeJpeg(host("site/photo.jpg"), {.width = 320, .height = 240, .quality = 95, .rgb = smoothPicture(320, 240)});
        GifOptions clear = transparentGif();
        clear.frames[0].indices = bands(120, 90, 0);
        writeGif(host("site/clear.gif"), clear);
        GifOptions moving{.width = 120, .height = 90, .loopingExtension = true};
        moving.frames = {{.indices = bands(120, 90, 0), .control = true, .delayCentiseconds = 20},
                         {.indices = bands(120, 90, 5), .control = true, .delayCentiseconds = 30}};
        writeGif(host("site/moving.gif"), moving);
        writeGif(host("site/tiny.gif"), {.width = 2, .height = 2, .globalColours = 2});
    }

    RunReport runWith(SlimOptions options, bool webp = true, bool avif = true) {
        open("site/index.htm", CrawlScope::WholeSite, "-1"); // every picture, however small
        options.modern.webp = webp;
        options.modern.avif = avif;
        return run(options);
    }
};

TEST_F(NextFormatsRun, EachHandledPictureIsOfferedInTheFormatsThatSuitIt) {
    const RunReport report = runWith({});
    ASSERT_TRUE(report.started);
    EXPECT_THAT(failureLines(report.record), ::testing::IsEmpty());
    const std::string out = "site/SmallVersion/";
    // A photo's lossy files keep its look at the replacement's size (a WebP as alike as the JPEG
    // is no smaller here); the GIFs' are lossless.
    const std::string index = dir.read(out + "index.htm");
    EXPECT_THAT(index, HasSubstr("<picture><source type=\"image/avif\" srcset=\"photoKS.avif\"><IMG SRC=\"photoKS.jpg\" "
                                 "LOWSRC=\"photoLS.jpg\" HEIGHT=240 WIDTH=320 ALT=\"photoKS.jpg "));
    EXPECT_THAT(index, HasSubstr("<picture><source type=\"image/webp\" srcset=\"clearKS.webp\"><IMG SRC=\"clear.gif\""));
    EXPECT_THAT(index, HasSubstr("<picture><source type=\"image/webp\" srcset=\"movingKS.webp\"><IMG SRC=\"moving.gif\""));
    EXPECT_THAT(index, HasSubstr("\n<IMG SRC=\"tiny.gif\""));
    EXPECT_FALSE(dir.exists(out + "tinyKS.webp"));
    EXPECT_FALSE(dir.exists(out + "photoKS.webp"));
    // The page of a subdirectory links the same files from where it is.
    EXPECT_THAT(dir.read(out + "sub/more.htm"),
                HasSubstr("<picture><source type=\"image/avif\" srcset=\"../photoKS.avif\"><IMG SRC=\"../photoKS.jpg\""));
    for (const char* name : {"photoKS.avif", "clearKS.webp", "movingKS.webp"})
        EXPECT_TRUE(imaging::carriesKestrimXmp(dir.read(out + name))) << name;
    EXPECT_LT(dir.read(out + "photoKS.avif").size(), dir.read(out + "photoKS.jpg").size());

    imaging::WebpAnimation clear, moving;
    ASSERT_EQ(imaging::decodeWebpAnimation(dir.read(out + "clearKS.webp"), clear), 0);
    ASSERT_EQ(clear.frames.size(), 1u);
    EXPECT_EQ(clear.frames[0].canvas.width, 120);
    const auto& rgba = clear.frames[0].canvas.rgba;
    bool seeThrough = false;
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4)
        seeThrough = seeThrough || rgba[alpha] == 0;
    EXPECT_TRUE(seeThrough);
    ASSERT_EQ(imaging::decodeWebpAnimation(dir.read(out + "movingKS.webp"), moving), 0);
    ASSERT_EQ(moving.frames.size(), 2u);
    EXPECT_EQ(moving.frames[0].durationMs, 200);
    EXPECT_EQ(moving.frames[1].durationMs, 300);

    // The report gives what a browser of today loads beside what the IMG tags alone load.
    EXPECT_GT(report.todayBytes, 0);
    EXPECT_LT(report.todayBytes, report.outputBytes);
}

// Workers share out the pictures and each picture's searches; what they make, and the pages, are
// what one thread makes in turn. The progress counts each picture once, as it is done, and ends
// with all of them.
TEST_F(NextFormatsRun, WorkersSideBySideMakeWhatOneMakesInTurn) {
    dir.write("site/more.htm", "<IMG SRC=\"a.jpg\"><IMG SRC=\"b.jpg\">\n");
    dir.write("site/index.htm", dir.read("site/index.htm") + "<A HREF=\"more.htm\">more</A>\n");
    writeJpeg(host("site/a.jpg"), {.width = 400, .height = 300, .quality = 95, .rgb = smoothPicture(400, 300)});
    writeJpeg(host("site/b.jpg"), {.width = 240, .height = 320, .quality = 92, .rgb = smoothPicture(240, 320)});
    ASSERT_TRUE(runWith({}).started);
    const auto inTurn = tree("site/SmallVersion");
    for (const unsigned workers : {2u, 3u}) {
        SCOPED_TRACE(workers);
        std::filesystem::remove_all(host("site/SmallVersion"));
        SlimOptions options;
        options.workers = workers;
        ASSERT_TRUE(runWith(options).started);
        EXPECT_EQ(tree("site/SmallVersion"), inTurn);
        std::vector<std::size_t> done;
        for (const RunProgress& shown : caller.progressShown)
            if (shown.stage == "Next-generation formats") {
                EXPECT_EQ(shown.total, 6u);
                EXPECT_TRUE(site.resourceTable.validSlot(shown.slot));
                if (done.empty() || shown.done != done.back())
                    done.push_back(shown.done);
            }
        EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    }
}

// A stop asked once a picture is done ends the making before the next picture: the pictures in
// work are finished and offered whole, the rest are not made, and every page stays whole.
TEST_F(NextFormatsRun, AStopEndsTheMakingBetweenPicturesAndOffersWhatWasMade) {
    for (const unsigned workers : {0u, 2u}) {
        SCOPED_TRACE(workers);
        std::filesystem::remove_all(host("site/SmallVersion"));
        caller.stopWhen = [](const RecordedEvents& recorded) {
            for (const RunProgress& shown : recorded.progressShown)
                if (shown.stage == "Next-generation formats" && shown.done > 0)
                    return true;
            return false;
        };
        SlimOptions options;
        options.workers = workers;
        ASSERT_TRUE(runWith(options).started);
        caller.stopWhen = nullptr;
        const std::string index = dir.read("site/SmallVersion/index.htm");
        const auto count = [&](const std::string& text) {
            std::size_t n = 0;
            for (std::size_t at = index.find(text); at != std::string::npos; at = index.find(text, at + 1))
                ++n;
            return n;
        };
        const std::size_t offered = count("<picture>");
        EXPECT_GE(offered, 1u);
        if (workers == 0) { // side by side, the pictures in work when the stop came may be more
            EXPECT_EQ(offered, 1u) << index;
        }
        EXPECT_EQ(count("</picture>"), offered);
    }
}

TEST_F(NextFormatsRun, OneFormatAloneIsAllThatIsOffered) {
    ASSERT_TRUE(runWith({}, /*webp=*/false, /*avif=*/true).started);
    const std::string index = dir.read("site/SmallVersion/index.htm");
    EXPECT_THAT(index, HasSubstr("<picture><source type=\"image/avif\" srcset=\"photoKS.avif\"><IMG SRC=\"photoKS.jpg\""));
    // A GIF the run keeps has no lossy file: the page shows the GIF alone.
    EXPECT_THAT(index, Not(HasSubstr("webp")));
    EXPECT_THAT(index, HasSubstr("\n<IMG SRC=\"clear.gif\""));
}

TEST_F(NextFormatsRun, ASecondRunReusesItsFilesAndNestsNothing) {
    ASSERT_TRUE(runWith({}).started);
    const auto first = tree("site/SmallVersion");
    ASSERT_TRUE(runWith({}).started);
    EXPECT_EQ(tree("site/SmallVersion"), first);
    const std::string index = dir.read("site/SmallVersion/index.htm");
    EXPECT_EQ(index.find("<picture>"), index.rfind("<picture><source type=\"image/avif\"")) << index;
}

TEST_F(NextFormatsRun, AUsersFileOfTheNameIsKeptAndTheOfferTakesAnother) {
    dir.write("site/photoKS.avif", "the user's own");
    ASSERT_TRUE(runWith({}).started);
    EXPECT_EQ(dir.read("site/photoKS.avif"), "the user's own");
    EXPECT_FALSE(dir.exists("site/SmallVersion/photoKS.avif"));
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"), HasSubstr("srcset=\"photoKS-1.avif\""));
}

TEST_F(NextFormatsRun, OverwritingPutsTheFilesBesideTheOriginalsAndARerunKeepsThePagesWhole) {
    ASSERT_TRUE(runWith(overwriting()).started);
    for (const char* name : {"site/photoKS.avif", "site/clearKS.webp", "site/index.bak"})
        EXPECT_TRUE(dir.exists(name)) << name;
    const std::string once = dir.read("site/index.htm");
    EXPECT_THAT(once, HasSubstr("<picture><source type=\"image/webp\" srcset=\"clearKS.webp\"><IMG SRC=\"clear.gif\""));
    // A rerun over its own output: the IMG tags it wrapped are left in their elements.
    ASSERT_TRUE(runWith(overwriting()).started);
    const std::string twice = dir.read("site/index.htm");
    EXPECT_EQ(twice.find("<picture><picture>"), std::string::npos) << twice;
    EXPECT_EQ(twice.find("<picture><source type=\"image/webp\" srcset=\"clearKS.webp\">"),
              twice.rfind("<picture><source type=\"image/webp\" srcset=\"clearKS.webp\">"));
}

TEST_F(NextFormatsRun, RemovalTakesEveryPictureElementOutWhole) {
    ASSERT_TRUE(runWith(overwriting()).started);
    SlimOptions removal = overwriting();
    removal.remove = true;
    ASSERT_TRUE(runWith(removal).started);
    const std::string index = dir.read("site/index.htm");
    for (const char* gone : {"<picture", "</picture", "<source", "<IMG", ".webp", ".avif"})
        EXPECT_THAT(index, Not(HasSubstr(gone))) << index;
    EXPECT_THAT(index, HasSubstr("<A HREF=\"sub/more.htm\">more</A>"));
}

// The walk offers what its saves made, and the GIFs it passed over, at its own end; a walk left
// early offers nothing and leaves the pages as its saves wrote them.
class NextFormatsWalk : public WalkFixture {
protected:
    NextFormatsWalk() {
        photo("site/photo.jpg", 95, 320);
        writeGif(host("site/clear.gif"), transparentGif());
        openPage("<IMG SRC=\"clear.gif\"><IMG SRC=\"photo.jpg\">");
    }
    WalkOptions withAvif() const {
        WalkOptions options;
        options.modern.avif = true;
        return options;
    }
};

TEST_F(NextFormatsWalk, TheWalksEndOffersTheSavedPictures) {
    auto walk = begin(withAvif());
    ASSERT_EQ(save(*walk), ManualWalk::Saved::Saved);
    EXPECT_FALSE(next(*walk));
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"),
                HasSubstr("<picture><source type=\"image/avif\" srcset=\"photoKS.avif\"><IMG SRC=\"photoKS.jpg\""));
    EXPECT_TRUE(dir.exists("site/SmallVersion/photoKS.avif"));
}

TEST_F(NextFormatsWalk, AWalkLeftEarlyOffersNothing) {
    auto walk = begin(withAvif());
    ASSERT_EQ(save(*walk), ManualWalk::Saved::Saved);
    walk->placeRest();
    walk->placeOutput(false);
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"), Not(HasSubstr("<picture>")));
    EXPECT_FALSE(dir.exists("site/SmallVersion/photoKS.avif"));
}

} // namespace
} // namespace kestrim::test

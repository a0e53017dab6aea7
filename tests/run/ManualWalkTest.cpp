/*
 * Each test writes a small site, opens its page and steps a walk through it, then compares the
 * notices, the run's record and the output tree with what was on disk. A step is a move to an
 * image, perhaps a save, then a move on; the last move completes the output and brings the report.
 * The walk holds the site's lock for as long as the object lives, so tests that look at the lock
 * or start another run reset the walk first.
 */
#include "tests/run/WalkFixture.h"

#include "core/Text.h"
#include "platform/RunLock.h"
#include "rewrite/SaveDirCheck.h"
#include "tests/support/ImageFixtures.h"

#include <gmock/gmock.h>

// The manual walk: which images it shows, what it passes over, and what its saves and its end
// leave in the output.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Saved = ManualWalk::Saved;

// A site whose selected images, in table order, are: a transparent GIF, a photo, another
// transparent GIF, a file of no known picture format and a last photo.
class ManualWalkThrough : public WalkFixture {
protected:
    // The files come first, then the snapshot, then the opening, so `originals` holds only what
    // the site had before a walk added its backup, save directory or lock.
    ManualWalkThrough() {
        dir.write("site/index.htm", "<HTML><BODY>\n"
                                    "<IMG SRC=\"images/before.gif\">\n"
                                    "<IMG SRC=\"images/photo.jpg\" BORDER=0>\n"
                                    "<IMG SRC=\"images/after.gif\">\n"
                                    "<IMG SRC=\"images/notes.gif\">\n"
                                    "<IMG SRC=last.jpg>\n"
                                    "</BODY></HTML>\n");
        writeGif(host("site/images/before.gif"), transparentGif());
        writeJpeg(host("site/images/photo.jpg"), {.width = 200, .height = 150, .quality = 95});
        writeGif(host("site/images/after.gif"), transparentGif());
        // The page links this as an image by its .gif name, but the content is plain letters, so
        // no picture can be read from it.
        dir.write("site/images/notes.gif", std::string(3000, 'n'));
        writeJpeg(host("site/last.jpg"), {.width = 160, .height = 120, .quality = 95});
        originals = tree("site");
        open("site/index.htm", CrawlScope::IndexPage);
    }
    // Collects the slots in the order the rows were dropped. Events add up over the walk, so a
    // later call returns the earlier slots too: first 1, then 1, 3, 4.
    std::vector<std::size_t> droppedSlots() const {
        std::vector<std::size_t> slots;
        for (const auto& dropped : caller.all<events::RowDropped>())
            slots.push_back(dropped.slot);
        return slots;
    }

    // Content of each site file by its path below site/, used to show that the walk leaves the
    // user's own files unchanged.
    std::map<std::string, std::string> originals;
};

TEST_F(ManualWalkThrough, WalksThroughTheSelectedImagesToTheReport) {
    auto walk = start();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->pass(), PassKind::Replace);
    // A fresh walk stands at slot 0, before the first image. The five images follow in page order
    // in slots 1 to 5, so the photo is slot 2 and last.jpg slot 5.
    EXPECT_EQ(walk->current(), 0u);

    // The transparent GIF before the photo is passed over.
    ASSERT_TRUE(walk->moveToNext());
    EXPECT_EQ(walk->currentPath(), path("site/images/photo.jpg"));
    EXPECT_EQ(walk->current(), 2u);
    // Passing an image over also clears its selection in the table and reports the dropped row, so
    // the table, the events and the record have to agree.
    EXPECT_FALSE(site.resourceTable[1].selected);
    EXPECT_THAT(droppedSlots(), ElementsAre(1u));
    EXPECT_EQ(record.pictures.find(path("site/images/before.gif"))->passedOver, PassOverReason::Transparent);

    ASSERT_EQ(save(*walk, 50), Saved::Saved);
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 50);
    EXPECT_TRUE(walk->imageSaved());
    // The ALT text carries the size of the converted file, not of the original, so the expected
    // number is taken from the file just saved. HEIGHT and WIDTH are the photo's own 150 and 200.
    const std::string savedKb = std::to_string(
        kilobytes(static_cast<std::int64_t>(dir.read("site/SmallVersion/images/photoKS.jpg").size())));
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"),
                HasSubstr("<IMG SRC=\"images/photoKS.jpg\" BORDER=0 HEIGHT=150 WIDTH=200 ALT=\"photoKS.jpg " +
                          savedKb + "k\">"));

    // The transparent GIF after the photo is passed over as the one before it; the file of no
    // known format, which the caller cannot show, leaves the walk as no picture.
    walk->placeUnsaved();
    ASSERT_TRUE(walk->moveToNext());
    EXPECT_EQ(walk->currentPath(), path("site/images/notes.gif"));
    // imageSaved speaks of the current image only: it was true for the photo and is false again
    // once the walk has moved on.
    EXPECT_FALSE(walk->imageSaved());
    walk->leaveAsNoPicture();
    ASSERT_TRUE(walk->moveToNext());
    EXPECT_EQ(walk->currentPath(), path("site/last.jpg"));
    EXPECT_EQ(walk->current(), 5u);
    EXPECT_FALSE(site.resourceTable[3].selected);
    EXPECT_FALSE(site.resourceTable[4].selected);
    EXPECT_THAT(droppedSlots(), ElementsAre(1u, 3u, 4u));
    EXPECT_THAT(notices(caller.events), IsEmpty());

    // last.jpg is passed without a save and is the final image, so this move ends the walk: the
    // original is copied, no lastKS.jpg appears and the report is sent.
    EXPECT_FALSE(next(*walk));
    EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusted"));
    EXPECT_TRUE(dir.exists(std::string("site/") + platform::runLockName)); // until the walk goes
    // The end of the walk does not free the lock; destroying the object does. The output is listed
    // after this point.
    walk.reset();
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    EXPECT_THAT(failureLines(record), IsEmpty());

    const auto out = tree("site/SmallVersion");
    for (const char* same : {"images/before.gif", "images/after.gif", "images/notes.gif", "last.jpg"})
        EXPECT_EQ(out.at(same), originals.at(same)) << same;
    EXPECT_EQ(out.count("images/photo.jpg"), 0u);
    EXPECT_EQ(out.count("lastKS.jpg"), 0u);
    EXPECT_EQ(out.count(outputMarkName), 1u);
    // Seven files: the page, the converted photo, the four images kept as they were, and the
    // output mark. The photo's original is left out because the page no longer refers to it.
    EXPECT_EQ(out.size(), 7u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=last.jpg>"));
    EXPECT_EQ(dir.read("site/index.bak"), originals.at("index.htm"));
    // Only the names in the snapshot are compared, so the backup and the save directory that the
    // walk added do not count as differences.
    const auto siteNow = tree("site");
    for (const auto& [name, content] : originals)
        EXPECT_EQ(siteNow.at(name), content) << name;
}

// "Remove All Images" starts no walk, without a word, after the backups.
TEST_F(ManualWalkThrough, RemovingImagesStartsNoWalk) {
    WalkOptions options;
    options.removeImages = true;
    EXPECT_EQ(start(options), nullptr);
    EXPECT_THAT(caller.events, IsEmpty());
    // The backup shows that the start got past its early checks, while the absent save directory
    // and lock show that it stopped before any output was begun.
    EXPECT_TRUE(dir.exists("site/index.bak"));
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
}

TEST_F(ManualWalkThrough, AWalkWithoutASaveDirectoryIsRefusedBeforeTheBackups) {
    EXPECT_EQ(start(walkInto("")), nullptr);
    const auto refused = caller.all<events::StartRefused>();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].reason, events::StartRefusal::SaveDirMissing);
    // The refusal comes earlier than in the case of removed images, where the backup is already
    // made when the start returns null.
    EXPECT_FALSE(dir.exists("site/index.bak"));
}

// A site of one page with the pictures a test writes.
class ManualWalkSite : public WalkFixture {};

// Before the first image shown and after it alike.
TEST_F(ManualWalkSite, GifsAJpegWouldSpoilAndEarlierRunFilesArePassedOver) {
    // A second frame is what makes the GIF animated. The same options are used for the first and
    // the last image, so the rule is tried on both sides of the photo.
    GifOptions animated;
    animated.width = 120;
    animated.height = 90;
    animated.frames.push_back(GifFrameOptions{});
    writeGif(host("site/anim.gif"), animated);
    photo("site/photo.jpg");
    photo("site/photoKS.jpg", 50);
    writeGif(host("site/clear.gif"), transparentGif());
    writeGif(host("site/later.gif"), animated);
    openPage("<IMG SRC=anim.gif><IMG SRC=photo.jpg><IMG SRC=photoKS.jpg><IMG SRC=clear.gif><IMG SRC=later.gif>");
    auto walk = begin();
    // Of the five images only the photo is shown. It is not saved either, so all five files must
    // reach the output byte for byte.
    EXPECT_THAT(walkToTheEnd(*walk), ElementsAre(path("site/photo.jpg")));
    const auto out = tree("site/SmallVersion");
    for (const char* same : {"anim.gif", "photoKS.jpg", "clear.gif", "later.gif", "photo.jpg"})
        EXPECT_EQ(out.at(same), dir.read(std::string("site/") + same)) << same;
    EXPECT_EQ(out.count("clearKS.jpg"), 0u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=clear.gif>"));
    const auto reason = [&](const char* file) { return record.pictures.find(path(file))->passedOver; };
    EXPECT_EQ(reason("site/anim.gif"), PassOverReason::Animated);
    EXPECT_EQ(reason("site/photoKS.jpg"), PassOverReason::EarlierRun);
    EXPECT_EQ(reason("site/clear.gif"), PassOverReason::Transparent);
}

TEST_F(ManualWalkSite, AReplacementLargerThanItsOriginalIsNotUsed) {
    // The source is a JPEG of quality 20, so encoding it again at quality 100 gives a bigger file,
    // which makes the result Larger certain enough to test.
    photo("site/small.jpg", 20, 400);
    openPage("<IMG SRC=small.jpg>");
    auto walk = begin();
    EXPECT_EQ(save(*walk, 100), Saved::Larger);
    EXPECT_THAT(notices(caller.events), ElementsAre("PreviewLarger"));
    EXPECT_FALSE(walk->imageSaved());
    EXPECT_FALSE(dir.exists("site/SmallVersion/smallKS.jpg"));
    // The refused save is also recorded as a reason for passing the picture over, and at the end
    // of the walk the original takes its place in the output.
    EXPECT_EQ(record.pictures.find(path("site/small.jpg"))->passedOver, PassOverReason::Larger);
    EXPECT_FALSE(next(*walk));
    const auto out = tree("site/SmallVersion");
    EXPECT_EQ(out.at("small.jpg"), dir.read("site/small.jpg"));
    EXPECT_EQ(out.count("smallKS.jpg"), 0u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=small.jpg>"));
}

TEST_F(ManualWalkSite, ASaveWithoutAPreviewSavesNothing) {
    photo("site/photo.jpg");
    openPage("<IMG SRC=photo.jpg>");
    auto walk = begin();
    // The fixture's save helper is bypassed here, because the case needs a save that is handed no
    // preview at all.
    EXPECT_EQ(walk->save(std::nullopt), Saved::NoPreview);
    EXPECT_THAT(notices(caller.events), ElementsAre("NoPreview"));
    EXPECT_FALSE(walk->imageSaved());
    EXPECT_FALSE(dir.exists("site/SmallVersion/photoKS.jpg"));
}

TEST_F(ManualWalkSite, AGifBesideAJpegOfItsNameGetsItsOwnName) {
    // Both names would become lolaKS.jpg, so the GIF's takes in its extension. The widths differ,
    // 240 for the GIF and 200 for the JPEG, so the checks below can tell which picture went into
    // which file.
    writeGif(host("site/lola.gif"), {.width = 240, .height = 180, .globalColours = 256});
    photo("site/lola.jpg");
    openPage("<IMG SRC=lola.gif><IMG SRC=lola.jpg>");
    auto walk = begin();
    EXPECT_EQ(save(*walk), Saved::Saved);
    ASSERT_TRUE(next(*walk));
    EXPECT_EQ(save(*walk), Saved::Saved);
    EXPECT_FALSE(next(*walk));
    const auto out = tree("site/SmallVersion");
    EXPECT_THAT(out.at("index.htm"), HasSubstr("SRC=lola-gifKS.jpg"));
    EXPECT_THAT(out.at("index.htm"), HasSubstr("SRC=lolaKS.jpg"));
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/lola-gifKS.jpg")).width, 240);
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/lolaKS.jpg")).width, 200);
    EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusted"));
}

TEST_F(ManualWalkSite, AnImageOutsideTheIndexDirectoryIsNamedInTheReport) {
    photo("outside/far.jpg");
    openPage("<IMG SRC=\"../outside/far.jpg\">");
    auto walk = begin();
    // The walk does show an image from outside site/; only its save is turned down. The path is
    // then kept until the end, where the report lists it.
    ASSERT_EQ(walk->currentPath(), path("outside/far.jpg"));
    EXPECT_EQ(save(*walk), Saved::Outside);
    EXPECT_THAT(notices(caller.events), ElementsAre("OutsideImage"));
    EXPECT_EQ(caller.all<events::OutsideImage>()[0].path, path("outside/far.jpg"));
    EXPECT_FALSE(walk->imageSaved());
    EXPECT_FALSE(next(*walk));
    const auto busted = caller.all<events::SiteBusted>();
    ASSERT_EQ(busted.size(), 1u);
    EXPECT_THAT(busted[0].outsideImages, ElementsAre(path("outside/far.jpg")));
    EXPECT_FALSE(dir.exists("outside/farKS.jpg"));
    EXPECT_FALSE(dir.exists("site/SmallVersion/outside"));
}

TEST_F(ManualWalkSite, NoImageToShowLeavesACompleteOutput) {
    writeGif(host("site/trans.gif"), transparentGif());
    openPage("<IMG SRC=trans.gif>");
    auto walk = start();
    // Having nothing to show is no reason to refuse a start: the walk exists, its first move
    // returns false, and finish still completes the output and sends the report.
    ASSERT_NE(walk, nullptr);
    EXPECT_FALSE(walk->moveToNext());
    finish(*walk);
    EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusted"));
    EXPECT_EQ(dir.read("site/SmallVersion/trans.gif"), dir.read("site/trans.gif"));
}

TEST_F(ManualWalkSite, NothingIsWrittenWhenTheSaveDirectoryIsRefusedOrTheSiteBusy) {
    photo("site/photo.jpg");
    openPage("<IMG SRC=photo.jpg>");
    // Taken before the first start, so the comparison also catches a backup page or a lock file
    // left behind by a refused start.
    const auto before = tree("site");
    // The name "." resolves to the index directory itself, which may not be the save directory.
    EXPECT_EQ(start(walkInto(".")), nullptr);
    EXPECT_THAT(notices(caller.events), ElementsAre("SaveDirRefused"));
    EXPECT_EQ(caller.all<events::SaveDirRefused>()[0].problem, events::SaveDirProblem::IndexDirectory);
    EXPECT_EQ(tree("site"), before);
    {
        // The inner scope matters: this lock is released at its closing brace, and without that
        // the walk begun below would be refused as well.
        std::unique_ptr<platform::RunLock> other;
        ASSERT_EQ(platform::RunLock::take(site.indexDir, other), platform::RunLock::Outcome::Taken);
        EXPECT_EQ(start(), nullptr);
        EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusy"));
    }
    // A walk holds the lock until it ends: an automatic run meanwhile is refused.
    auto walk = begin();
    std::unique_ptr<platform::RunLock> other;
    EXPECT_EQ(platform::RunLock::take(site.indexDir, other), platform::RunLock::Outcome::Busy);
    EXPECT_FALSE(run().started);
    EXPECT_THAT(notices(caller.events), ElementsAre("SiteBusy"));
    // The automatic run takes the same lock, so it can start only once the walk object is gone.
    walk.reset();
    EXPECT_TRUE(run().started);
}

} // namespace
} // namespace kestrim::test

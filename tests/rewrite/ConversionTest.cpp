/*
 * Converts single pictures of small sites and checks the new files, the rewritten pages, the
 * result of each call and the run's records. A test writes the pictures and pages, adds a table
 * entry linking them, picks an output mode and then calls the conversion for a slot and a pass.
 * The low-source pass makes the LS file and the replace pass the KS file, and both edit the same
 * output page. Many tests compare file lists from before and after, to prove that nothing was
 * written where it should not be.
 */
#include "rewrite/Conversion.h"

#include "platform/PathCompare.h"
#include "rewrite/Backups.h"
#include "rewrite/ImageNaming.h"
#include "rewrite/OutputCopies.h"
#include "rewrite/Placement.h"
#include "rewrite/TagRewrite.h"
#include "tests/rewrite/SiteFixture.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace kestrim::test {
namespace {

// Joins the site fixture with a picture writer and short forms of the calls under test. The engine
// is shared by all conversions of a test.
class ConversionTest : public ::testing::Test, public SiteFixture {
protected:
    // Tries the engine on a sample picture and skips the test if it cannot read it. Afterwards the
    // facts of that query and the sample's folder are removed, since later checks expect an engine
    // without facts and compare complete file lists.
    void SetUp() override {
        jpeg("probe/probe.jpg", 90);
        if (engine.QueryFile(at("probe/probe.jpg"), 0) != 0)
            GTEST_SKIP() << "the imaging engine cannot read JPEG files yet";
        engine.ClearFileFacts();
        std::filesystem::remove_all(dir.hostPath("probe"));
    }
    // A noisy JPEG picture at the given quality; returns its system path.
    std::string jpeg(std::string_view relative, int quality, int width = 160, int height = 120) {
        dir.makeDir(std::filesystem::path(std::string(relative)).parent_path().string());
        JpegOptions picture;
        picture.width = width;
        picture.height = height;
        picture.quality = quality;
        return writeJpeg(at(relative), picture);
    }
    // Gives the size as the page's ALT text shows it, in whole kilobytes, rounded to the nearest.
    // In the default rounding mode a half goes to the even number: 1536 bytes is 1.5 and gives 2,
    // and 2560 bytes is 2.5 and also gives 2.
    std::string kb(std::string_view relative) const {
        const auto size = std::filesystem::file_size(dir.hostPath(relative));
        return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(size) / 1024.0)));
    }
    ConversionOutcome convert(std::size_t slot, PassKind pass, double quality) {
        return convertCurrentImage(run, engine, job(slot, pass, quality));
    }
    // Estimates the quality from the written file itself, so the tests check what was really
    // encoded and not what was asked for.
    int qualityOf(std::string_view relative) const { return readJpegFacts(at(relative)).estimatedQuality; }
};

TEST_F(ConversionTest, BothPassesInTheSaveTree) {
    jpeg("site/images/logo.jpg", 95);
    write("site/index.htm", "<IMG SRC=\"images/logo.jpg\" BORDER=0>");
    const std::size_t slot = addEntry("site/images/logo.jpg", "images/logo.jpg", "site/index.htm");
    useSaveTree();

    // Low-source goes first, while the page still names logo.jpg; the replace pass then changes
    // SRC on the output page that already has its LOWSRC.
    EXPECT_EQ(convert(slot, PassKind::LowSrc, 40), ConversionOutcome::Converted);
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Converted);
    EXPECT_TRUE(site.placedInSaveTree);
    // The engine takes a factor that grows as quality falls: quality 40 is expected to give factor
    // 155, and quality 80 gives 53. The test turns the factor back into a JPEG quality before
    // comparing.
    EXPECT_EQ(qualityOf("site/SmallVersion/images/logoLS.jpg"), imaging::jpegQualityForFactor(155));
    EXPECT_EQ(qualityOf("site/SmallVersion/images/logoKS.jpg"), imaging::jpegQualityForFactor(53));
    // The size in ALT is that of the original, although the name beside it is the new file's. The
    // two line ends at the close come from the two passes, one each.
    EXPECT_EQ(read("site/SmallVersion/index.htm"),
              "<IMG SRC=\"images/logoKS.jpg\" LOWSRC=\"images/logoLS.jpg\" BORDER=0 HEIGHT=120 WIDTH=160 "
              "ALT=\"logoKS.jpg " +
                  kb("site/images/logo.jpg") + "k\">\r\n\r\n");
    EXPECT_EQ(savedAs(), "images/logoKS.jpg");
    // In save tree mode the source page has to stay as it was.
    EXPECT_EQ(read("site/index.htm"), "<IMG SRC=\"images/logo.jpg\" BORDER=0>");
    EXPECT_EQ(messagesTold(), 0u);
}

// The page names the file with escapes; its new link is written the same way, so that it still
// names the new file in an unquoted attribute too.
TEST_F(ConversionTest, APictureNamedWithEscapesGetsALinkWithEscapes) {
    jpeg("site/images/Space Name.jpg", 95);
    write("site/index.htm", "<IMG SRC=images/Space%20Name.jpg>");
    const std::size_t slot = addEntry("site/images/Space Name.jpg", "images/Space%20Name.jpg", "site/index.htm");
    useSaveTree();
    EXPECT_EQ(convert(slot, PassKind::LowSrc, 40), ConversionOutcome::Converted);
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Converted);
    // On disk the name has a real space; in the page the same name is written with %20. SRC stays
    // without quotes as the page had it, while the added LOWSRC is quoted.
    EXPECT_TRUE(exists("site/SmallVersion/images/Space NameKS.jpg"));
    EXPECT_TRUE(exists("site/SmallVersion/images/Space NameLS.jpg"));
    EXPECT_EQ(read("site/SmallVersion/index.htm"),
              "<IMG SRC=images/Space%20NameKS.jpg LOWSRC=\"images/Space%20NameLS.jpg\" HEIGHT=120 WIDTH=160 "
              "ALT=\"Space%20NameKS.jpg " +
                  kb("site/images/Space Name.jpg") + "k\">\r\n\r\n");
}

TEST_F(ConversionTest, TheJobsQualitySetsTheEngineFactor) {
    // The pairs match 257 - 2.55 * quality with the fraction dropped: 80 gives 53, 45 gives 142.25
    // and so 142, and 22.5 gives 199.6 and so 199.
    const struct {
        double quality;
        int factor;
    } cases[] = {{80, 53}, {45, 142}, {22.5, 199}, {70, 78}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        // A new name for each case keeps the result of one quality from being taken for that of
        // the next. The substr(5) further down cuts off "site/", since the link is relative to the
        // page.
        const std::string name = "site/q" + std::to_string(++n) + ".jpg";
        jpeg(name, 98);
        write("site/index.htm", "<IMG SRC=\"" + name.substr(5) + "\">");
        const std::size_t slot = addEntry(name, name.substr(5), "site/index.htm");
        useSaveTree();
        EXPECT_EQ(convert(slot, PassKind::LowSrc, c.quality), ConversionOutcome::Converted);
        EXPECT_EQ(qualityOf("site/SmallVersion/q" + std::to_string(n) + "LS.jpg"),
                  imaging::jpegQualityForFactor(c.factor));
    }
}

TEST_F(ConversionTest, AFileAlreadyInTheSaveTreeIsKeptButOverwriteReplacesIt) {
    jpeg("site/logo.jpg", 95);
    write("site/index.htm", "<IMG SRC=logo.jpg>");
    write("site/two.htm", "<IMG SRC=logo.jpg>");
    const std::size_t first = addEntry("site/logo.jpg", "logo.jpg", "site/index.htm");
    const std::size_t second = addEntry("site/logo.jpg", "logo.jpg", "site/two.htm");
    // The stamp marks the file as the product of an earlier run. Its content is plain text and no
    // picture, so any new encoding would show up as a difference.
    writeStamped("site/SmallVersion/logoKS.jpg", "left by an earlier run");
    // Read back from disk because the stamped file need not hold exactly the text passed in.
    const std::string earlier = read("site/SmallVersion/logoKS.jpg");
    useSaveTree();
    EXPECT_EQ(convert(first, PassKind::Replace, 80), ConversionOutcome::Converted);
    EXPECT_EQ(convert(second, PassKind::Replace, 80), ConversionOutcome::Converted);
    // Both pages link to the kept file although neither call encoded it.
    EXPECT_EQ(read("site/SmallVersion/logoKS.jpg"), earlier);
    EXPECT_NE(read("site/SmallVersion/index.htm").find("SRC=logoKS.jpg"), std::string::npos);
    EXPECT_NE(read("site/SmallVersion/two.htm").find("SRC=logoKS.jpg"), std::string::npos);

    writeStamped("site/logoKS.jpg", "left by an earlier run");
    useOverwrite();
    write("site/index.htm", "<IMG SRC=logo.jpg>");
    EXPECT_EQ(convert(first, PassKind::Replace, 80), ConversionOutcome::Converted);
    // The stamped text file has become a readable JPEG, so overwrite mode did replace the earlier
    // product.
    EXPECT_TRUE(readJpegFacts(at("site/logoKS.jpg")).ok);
    EXPECT_NE(read("site/index.htm").find("SRC=logoKS.jpg"), std::string::npos);
    EXPECT_TRUE(readJpegFacts(at("site/logo.jpg")).ok) << "the original is never changed";
}

// The user's photoKS.jpg and photoLS.jpg beside photo.jpg are pictures of their own: the new files
// take the next names, and a second run finds them again.
TEST_F(ConversionTest, OverwriteModeNeverReplacesTheUsersFileOfTheNewName) {
    jpeg("site/images/photo.jpg", 95);
    // Made in other sizes than photo.jpg, so they cannot be mistaken for products of its
    // conversion.
    jpeg("site/images/photoKS.jpg", 90, 80, 60);
    jpeg("site/images/photoLS.jpg", 90, 60, 80);
    const std::string userKS = read("site/images/photoKS.jpg");
    const std::string userLS = read("site/images/photoLS.jpg");
    const std::string page = "<IMG SRC=\"images/photo.jpg\">";
    const std::size_t slot = addEntry("site/images/photo.jpg", "images/photo.jpg", "site/index.htm");
    useOverwrite();
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        SCOPED_TRACE(runNumber);
        // Overwrite mode edits this very page, so the second round must start again from the
        // original link.
        write("site/index.htm", page);
        EXPECT_EQ(convert(slot, PassKind::LowSrc, 40), ConversionOutcome::Converted);
        EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Converted);
        EXPECT_EQ(read("site/images/photoKS.jpg"), userKS);
        EXPECT_EQ(read("site/images/photoLS.jpg"), userLS);
        EXPECT_EQ(read("site/index.htm"),
                  "<IMG SRC=\"images/photoKS-1.jpg\" LOWSRC=\"images/photoLS-1.jpg\" HEIGHT=120 "
                  "WIDTH=160 ALT=\"photoKS-1.jpg " +
                      kb("site/images/photo.jpg") + "k\">\r\n\r\n");
        EXPECT_EQ(savedAs(), "images/photoKS-1.jpg");
        // The file is recognised as an earlier run's product. That is why the second round uses
        // number 1 again and no number 2 appears.
        EXPECT_TRUE(isEarlierRunFile(disk, at("site/images/photoKS-1.jpg")));
        EXPECT_FALSE(exists("site/images/photoKS-2.jpg"));
        EXPECT_FALSE(exists("site/images/photoLS-2.jpg"));
    }
}

TEST_F(ConversionTest, TheSaveTreeNeverShowsTheUsersFileForTheConvertedOne) {
    jpeg("site/images/photo.jpg", 95);
    jpeg("site/images/photoKS.jpg", 90, 80, 60);
    const std::string user = read("site/images/photoKS.jpg");
    write("site/index.htm", "<IMG SRC=\"images/photo.jpg\">");
    write("site/gallery.htm", "<IMG SRC=\"images/photoKS.jpg\">");
    const std::size_t slot = addEntry("site/images/photo.jpg", "images/photo.jpg", "site/index.htm");
    addEntry("site/images/photoKS.jpg", "images/photoKS.jpg", "site/gallery.htm", ResourceKind::Image, false);
    site.appendPage(at("site/gallery.htm"));
    useSaveTree();
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        SCOPED_TRACE(runNumber);
        // Removes the output pages of the round before, so that the second round starts from the
        // source page and does not edit its own result.
        clearOutputPages(run);
        EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Converted);
        // Brings over what the conversion did not touch: the user's photoKS.jpg and the gallery
        // page. The converted file had to leave that name free, or the gallery would show the
        // wrong picture.
        placeUntouchedFiles(run, PassKind::Replace);
        EXPECT_EQ(read("site/SmallVersion/images/photoKS.jpg"), user);
        EXPECT_TRUE(isOwnConvertedFile(disk, at("site/SmallVersion/images/photoKS-1.jpg")));
        EXPECT_FALSE(exists("site/SmallVersion/images/photoKS-2.jpg"));
        // With the replace pass alone there is no LOWSRC and just one line end at the close.
        EXPECT_EQ(read("site/SmallVersion/index.htm"),
                  "<IMG SRC=\"images/photoKS-1.jpg\" HEIGHT=120 WIDTH=160 ALT=\"photoKS-1.jpg " +
                      kb("site/images/photo.jpg") + "k\">\r\n");
        EXPECT_EQ(read("site/SmallVersion/gallery.htm"), "<IMG SRC=\"images/photoKS.jpg\">");
    }
    EXPECT_EQ(read("site/images/photoKS.jpg"), user);
}

TEST_F(ConversionTest, ImagesOutsideTheIndexDirectoryAreRecordedOnce) {
    jpeg("other/x.jpg", 95);
    write("site/index.htm", "<IMG SRC=\"../other/x.jpg\">");
    const std::size_t slot = addEntry("other/x.jpg", "../other/x.jpg", "site/index.htm");
    useSaveTree();
    const auto before = files();
    EXPECT_EQ(convert(slot, PassKind::LowSrc, 40), ConversionOutcome::OutsideIndexDir);
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::OutsideIndexDir);
    // The event is sent for each pass, but the list of outside images, counted below, holds the
    // path once. That list is read from index 1.
    const auto outside = events.all<events::OutsideImage>();
    ASSERT_EQ(outside.size(), 2u) << "each pass tells it";
    EXPECT_EQ(outside[1].path, at("other/x.jpg"));
    EXPECT_EQ(messagesTold(), 2u);
    EXPECT_EQ(site.outsideImages.entryCount(), 1u);
    EXPECT_EQ(site.outsideImages[1], at("other/x.jpg"));
    EXPECT_EQ(files(), before);
}

// From site/, "../SITE/x.jpg" (resolved to <tmp>\SITE\x.jpg) names another folder where the disk
// tells letter case apart.
TEST_F(ConversionTest, AFolderNamedLikeTheSiteInOtherLetterCaseIsOutsideIt) {
    // Where the disk ignores letter case, both names mean the same folder and the test has no
    // subject.
    if (platform::pathCompareFolds())
        GTEST_SKIP() << "this disk does not tell SITE from site";
    jpeg("SITE/x.jpg", 95);
    jpeg("SITE/X.jpg", 95);
    write("SITE/p.htm", "<IMG SRC=\"x.jpg\">");
    write("site/index.htm", "<IMG SRC=\"../SITE/x.jpg\"><IMG SRC=\"../SITE/X.jpg\"><A HREF=\"../SITE/p.htm\">");
    const std::size_t lower = addEntry("SITE/x.jpg", "../SITE/x.jpg", "site/index.htm");
    const std::size_t upper = addEntry("SITE/X.jpg", "../SITE/X.jpg", "site/index.htm");
    site.appendPage(at("SITE/p.htm"));
    useOverwrite();
    const auto before = files();
    makeBackups(run);
    // The empty path keeps the page in the other folder from being written, just as for any page
    // outside the site.
    EXPECT_EQ(outputPagePath(run.placement, record.pagesWithoutBackup, at("SITE/p.htm")), "");
    EXPECT_EQ(convert(lower, PassKind::Replace, 80), ConversionOutcome::OutsideIndexDir);
    EXPECT_EQ(convert(upper, PassKind::Replace, 80), ConversionOutcome::OutsideIndexDir);
    auto expected = before;
    // The backup of the index page is the one new file; nothing appears in the SITE folder.
    expected.insert("site/index.bak");
    EXPECT_EQ(files(), expected);
    // The two names differ in the case of one letter, so they count as two pictures.
    EXPECT_EQ(site.outsideImages.entryCount(), 2u);
}

// vimgs -> <tmp>/elsewhere inside the site: what lies behind the link is outside the site.
TEST_F(ConversionTest, OverwriteModeWritesNothingThroughAFolderLinkOutOfTheSite) {
    jpeg("elsewhere/x.jpg", 95);
    write("elsewhere/p.htm", "<IMG SRC=\"x.jpg\">");
    // By its spelling the path lies inside the site. The test passes only if the place it leads to
    // is what gets judged.
    std::filesystem::create_directory_symlink(dir.hostPath("elsewhere"), dir.hostPath("site/vimgs"));
    write("site/index.htm", "<IMG SRC=\"vimgs/x.jpg\"><A HREF=\"vimgs/p.htm\">");
    const std::size_t slot = addEntry("site/vimgs/x.jpg", "vimgs/x.jpg", "site/index.htm");
    site.appendPage(at("site/vimgs/p.htm"));
    useOverwrite();
    const auto before = files();
    makeBackups(run);
    EXPECT_EQ(outputPagePath(run.placement, record.pagesWithoutBackup, at("site/vimgs/p.htm")), "");
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::OutsideIndexDir);
    auto expected = before;
    expected.insert("site/index.bak");
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(read("elsewhere/p.htm"), "<IMG SRC=\"x.jpg\">");
}

// A page that is a link to another file of the site is rewritten where the link points.
TEST_F(ConversionTest, APageLinkStaysALinkAndItsTargetIsRewritten) {
    jpeg("site/x.jpg", 95);
    write("site/real/p.htm", "<IMG SRC=\"../x.jpg\">");
    std::filesystem::create_symlink("real/p.htm", dir.hostPath("site/p.htm"));
    dir.makeDir("elsewhere");
    // A dangling link where the new name goes.
    std::filesystem::create_symlink(dir.hostPath("elsewhere/y.jpg"), dir.hostPath("site/xKS.jpg"));
    // The link in the page is relative to real/, where the page's text lives, while the entry
    // names the page by the symbolic link in site/.
    const std::size_t slot = addEntry("site/x.jpg", "../x.jpg", "site/p.htm");
    useOverwrite();
    // Writing to xKS.jpg would follow the dangling link and create elsewhere/y.jpg, so the picture
    // is dropped instead.
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Dropped) << "the new name links out of the site";
    EXPECT_FALSE(exists("elsewhere/y.jpg"));
    std::filesystem::remove(dir.hostPath("site/xKS.jpg"));
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Converted);
    // The link itself must survive. Replacing it with a regular file would leave the real page
    // unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.hostPath("site/p.htm")));
    EXPECT_NE(read("site/real/p.htm").find("xKS.jpg"), std::string::npos);
}

TEST_F(ConversionTest, NoReferenceLeadsAWriteOutOfTheDrivePathDirectory) {
    jpeg("x.jpg", 95);
    jpeg("site/img/y.jpg", 95);
    write("site/index.htm", "<IMG SRC=\"../x.jpg\"><IMG SRC=\"img/../../x.jpg\"><IMG SRC=\"img/y.jpg\">");
    const std::size_t up = addEntry("x.jpg", "../x.jpg", "site/index.htm");
    // The entry begins with site/ but climbs back out: site/img/../../x.jpg is x.jpg beside the
    // site. A plain comparison of the beginnings would let it through.
    const std::size_t hidden = addEntry("site/img/../../x.jpg", "img/../../x.jpg", "site/index.htm");
    const std::size_t inside = addEntry("site/img/y.jpg", "img/y.jpg", "site/index.htm");
    useDrivePath("out");
    dir.makeDir("out");
    auto before = files();
    EXPECT_EQ(convert(up, PassKind::Replace, 80), ConversionOutcome::OutsideIndexDir);
    EXPECT_EQ(convert(hidden, PassKind::Replace, 80), ConversionOutcome::OutsideIndexDir);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(site.outsideImages.entryCount(), 2u);
    EXPECT_EQ(convert(inside, PassKind::Replace, 80), ConversionOutcome::Converted);
    // The picture inside adds exactly two files, its new version and the rewritten page, both
    // below the chosen directory.
    before.insert({"out/img/yKS.jpg", "out/index.htm"});
    EXPECT_EQ(files(), before);
}

TEST_F(ConversionTest, OverwriteModeWritesNothingBesideImagesOutsideTheSite) {
    jpeg("x.jpg", 95);
    write("site/index.htm", "<IMG SRC=\"../x.jpg\">");
    const std::size_t slot = addEntry("x.jpg", "../x.jpg", "site/index.htm");
    useOverwrite();
    const auto before = files();
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::OutsideIndexDir);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(read("site/index.htm"), "<IMG SRC=\"../x.jpg\">");
    EXPECT_EQ(site.outsideImages.entryCount(), 1u);

    useNoOutput();
    // Without an output place the result is NoPlacement, even for a picture that also lies outside
    // the site.
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::NoPlacement);
    EXPECT_EQ(files(), before);
}

TEST_F(ConversionTest, DrivePathMirrorsPagesOfSubdirectories) {
    jpeg("site/images/a.jpg", 95);
    write("site/sub/index.htm", "<IMG SRC=\"../images/a.jpg\">");
    const std::size_t slot = addEntry("site/images/a.jpg", "../images/a.jpg", "site/sub/index.htm");
    useDrivePath("out");
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Converted);
    EXPECT_TRUE(exists("out/images/aKS.jpg"));
    // The first 30 characters reach just into the next attribute, enough to show that the link
    // still climbs out of sub/ to the mirrored images folder.
    EXPECT_EQ(read("out/sub/index.htm").substr(0, 30), "<IMG SRC=\"../images/aKS.jpg\" H");
    EXPECT_FALSE(exists("out/index.htm"));
}

TEST_F(ConversionTest, AppletFilesAreCopiedAndNeverReachTheEngine) {
    write("site/java/App.class", "class bytes");
    const std::size_t slot = addEntry("site/java/App.class", "java/App.class", "site/index.htm", ResourceKind::Applet);
    useSaveTree();
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::CopiedUnchanged);
    EXPECT_EQ(read("site/SmallVersion/java/App.class"), "class bytes");
    // The setup cleared the engine's facts, so a width of 0 shows that this file was never
    // queried.
    EXPECT_EQ(engine.FileWidth(), 0);
}

// A reference to a missing image used to leave its folders behind (site/tmp/x) before the
// engine even looked at the file.
TEST_F(ConversionTest, AMissingImageLeavesNoFolderBehind) {
    write("site/sub/index.htm", "<IMG SRC=\"../tmp/x/a.jpg\">");
    const std::size_t slot = addEntry("site/tmp/x/a.jpg", "../tmp/x/a.jpg", "site/sub/index.htm");
    const auto before = files();
    // The plus sign turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not stand in one list.
    for (auto setMode : {+[](SiteFixture& f) { f.useOverwrite(); }, +[](SiteFixture& f) { f.useSaveTree(); },
                         +[](SiteFixture& f) { f.useDrivePath("out"); }}) {
        setMode(*this);
        EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Dropped);
        // Dropping a picture clears its selection, so it is set again for the next mode.
        site.resourceTable[slot].selected = true;
    }
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(exists("site/tmp"));
    EXPECT_FALSE(exists("site/SmallVersion"));
    EXPECT_FALSE(exists("out"));
}

// A name that the file system cuts at a NUL ("a.jpg<NUL>x.jpg") gives a new name that opens as
// the original itself; the engine must not write over it.
TEST_F(ConversionTest, TheOriginalIsNeverWrittenOver) {
    const std::string original = jpeg("site/a.jpg", 95);
    const std::string bytes = read("site/a.jpg");
    write("site/index.htm", "<IMG SRC=a.jpg>");
    // The length 6 is given because the text starts with a NUL; without it the string would end
    // there and the name would be just a.jpg.
    const std::size_t slot = addEntryAt(original + std::string("\0x.jpg", 6), "a.jpg");
    useOverwrite();
    // The refusal has to come before anything is written: the picture's bytes and the page are
    // both compared below.
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Dropped);
    EXPECT_EQ(read("site/a.jpg"), bytes);
    EXPECT_EQ(read("site/index.htm"), "<IMG SRC=a.jpg>");
}

// Pages link sounds, movies, archives and scripts as they link pictures: such a file is no failure
// of the run. Only a GIF or JPEG by its header that cannot be decoded is one.
TEST_F(ConversionTest, FilesThatAreNoPicturesAreLeftWithoutAWordBrokenPicturesAreFailures) {
    // Some samples are built with an explicit length so that the NUL bytes inside them are kept.
    const struct {
        const char* name;
        std::string bytes;
        ConversionOutcome outcome;
        const char* failure; // "" for none
    } cases[] = {
        {"sound.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), ConversionOutcome::NotAPicture, ""},
        {"movie.qt", std::string("\0\0\0\x14", 4) + "ftypqt  ", ConversionOutcome::NotAPicture, ""},
        {"archive.zip", "PK\x03\x04 archive", ConversionOutcome::NotAPicture, ""},
        {"srchidx.js", "var index = [];", ConversionOutcome::NotAPicture, ""},
        {"fake.gif", "not a picture at all", ConversionOutcome::NotAPicture, ""},
        {"broken.gif", "GIF89a\x10\0\x10\0\xf7", ConversionOutcome::Dropped, "the picture could not be read"},
        {"broken.jpg", "\xff\xd8\xff\xe0\0\x10JFIF", ConversionOutcome::Dropped, "the picture could not be read"},
    };
    useSaveTree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the failures of the case before, so that the text checked below belongs to this
        // file alone.
        record.failures.clear();
        const std::string file = std::string("site/") + c.name;
        write(file, c.bytes);
        write("site/index.htm", std::string("<A HREF=") + c.name + ">");
        const std::size_t slot = addEntry(file, c.name, "site/index.htm");
        EXPECT_EQ(convert(slot, PassKind::Replace, 80), c.outcome);
        // In both outcomes the entry loses its selection and its row is dropped, the file keeps
        // its bytes and no output page is made. They differ in the recorded reason and in whether
        // a failure is noted.
        EXPECT_FALSE(site.resourceTable[slot].selected);
        EXPECT_TRUE(rowDropped(slot));
        EXPECT_EQ(read(file), c.bytes);
        EXPECT_FALSE(exists("site/SmallVersion/index.htm"));
        const std::string failures = runFailuresText(record.failures);
        // The two checks work together: the first demands a failure exactly when one is expected,
        // the second its wording. Searching for an empty text succeeds at once, so the second says
        // nothing for the other cases.
        EXPECT_EQ(failures.empty(), std::string(c.failure).empty()) << failures;
        EXPECT_NE(failures.find(c.failure), std::string::npos) << failures;
        const PictureResult* result = record.pictures.find(at(file));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->passedOver, c.outcome == ConversionOutcome::NotAPicture ? PassOverReason::NotAPicture
                                                                                  : PassOverReason::Unreadable);
    }
    EXPECT_EQ(messagesTold(), 0u);
}

TEST_F(ConversionTest, ACopyLargerThanItsOriginalIsNotUsed) {
    // A one-colour GIF packs far smaller than any JPEG of it, at either pass's quality.
    GifOptions flat;
    flat.width = 64;
    flat.height = 48;
    flat.globalColours = 2;
    // Sets all 64 * 48 pixels to colour 0, which the GIF packs into very few bytes.
    flat.frames[0].indices.assign(64 * 48, 0);
    writeGif(at("site/flat.gif"), flat);
    write("site/index.htm", "<IMG SRC=flat.gif>");
    const std::size_t slot = addEntry("site/flat.gif", "flat.gif", "site/index.htm");
    useSaveTree();
    for (const PassKind pass : {PassKind::LowSrc, PassKind::Replace}) {
        SCOPED_TRACE(pass == PassKind::Replace ? "replace" : "lowsrc");
        // The first pass drops the picture and clears its selection, so the second pass needs it
        // set again.
        site.resourceTable[slot].selected = true;
        EXPECT_EQ(convert(slot, pass, 80), ConversionOutcome::Dropped);
        EXPECT_FALSE(exists("site/SmallVersion/flatLS.jpg"));
        EXPECT_FALSE(exists("site/SmallVersion/flatKS.jpg"));
        EXPECT_FALSE(site.resourceTable[slot].selected);
        // The drop may leave no output page at all; an absent page counts as one without a link to
        // the copy.
        const std::string page = exists("site/SmallVersion/index.htm") ? read("site/SmallVersion/index.htm") : "";
        EXPECT_EQ(page.find(".jpg"), std::string::npos);
    }

    // A replacement left by an earlier run is kept and used, whatever its size.
    site.resourceTable[slot].selected = true;
    // At 100000 bytes this is far larger than the small GIF, so its use shows that the size
    // comparison is not applied to a file that is kept.
    writeStamped("site/SmallVersion/flatKS.jpg", std::string(100000, 'x'));
    EXPECT_EQ(convert(slot, PassKind::Replace, 80), ConversionOutcome::Converted);
    EXPECT_NE(read("site/SmallVersion/index.htm").find("SRC=flatKS.jpg"), std::string::npos);
}

TEST_F(ConversionTest, AnImageMapTakesBackOnlyTheFileItCreated) {
    jpeg("site/nav.jpg", 95);
    write("site/index.htm", "<IMG SRC=nav.jpg>");
    write("site/map.htm", "<IMG SRC=nav.jpg USEMAP=#m>");
    const std::size_t plain = addEntry("site/nav.jpg", "nav.jpg", "site/index.htm");
    const std::size_t map = addEntry("site/nav.jpg", "nav.jpg", "site/map.htm");
    useSaveTree();
    // The plain page goes first and creates navKS.jpg. The image map page then meets a file it did
    // not make, and has to leave it.
    EXPECT_EQ(convert(plain, PassKind::Replace, 80), ConversionOutcome::Converted);
    EXPECT_EQ(convert(map, PassKind::Replace, 80), ConversionOutcome::Converted);
    EXPECT_TRUE(exists("site/SmallVersion/navKS.jpg")) << "index.htm shows it";
    // The call reports Converted, yet the entry is no longer selected and the map page keeps its
    // old link.
    EXPECT_FALSE(site.resourceTable[map].selected);
    EXPECT_EQ(read("site/SmallVersion/map.htm"), "<IMG SRC=nav.jpg USEMAP=#m>");

    // With the file gone, the map page's conversion must create it anew, and this time it also
    // removes it, since no other page's conversion made it.
    std::filesystem::remove(dir.hostPath("site/SmallVersion/navKS.jpg"));
    site.resourceTable[map].selected = true;
    EXPECT_EQ(convert(map, PassKind::Replace, 80), ConversionOutcome::Converted);
    EXPECT_FALSE(exists("site/SmallVersion/navKS.jpg"));
}

// The tag gets the facts in pixels, whatever unit the engine was left measuring in.
TEST_F(ConversionTest, ImageFactsAreThoseOfTheQueriedFileInPixels) {
    jpeg("site/a.jpg", 95, 40, 30);
    jpeg("site/b.jpg", 95, 20, 10);
    // Starts from another unit on purpose. Reading the facts has to switch the engine to pixels,
    // and the check further down shows that it stays there.
    engine.SetMeasureUnit(0);
    ASSERT_EQ(engine.QueryFile(at("site/a.jpg"), 0), 0);
    const ImageFacts facts = imageFacts(engine);
    EXPECT_EQ(facts.width, 40);
    EXPECT_EQ(facts.height, 30);
    EXPECT_EQ(facts.sizeOnDisk, static_cast<std::int64_t>(std::filesystem::file_size(dir.hostPath("site/a.jpg"))));
    EXPECT_EQ(engine.MeasureUnit(), imaging::measurePixels);
    // These facts are read through the disk object, not the engine, which therefore still holds
    // those of a.jpg afterwards.
    const ImageFacts ofFile = fileFacts(disk, at("site/b.jpg"));
    EXPECT_EQ(ofFile.width, 20);
    EXPECT_EQ(ofFile.height, 10);
    EXPECT_EQ(imageFacts(engine).width, 40) << "the file's facts leave the engine as it was";
}

} // namespace
} // namespace kestrim::test

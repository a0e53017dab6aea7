/*
 * Drives the manual tab of the main window model over small sites written to a temporary
 * directory, then checks the labels, messages, pages and pictures that result. One fixture has a
 * fixed page of five pictures, and the other takes its page from the test. A test writes the
 * pictures, opens the site, starts the walk with btnManualClick, then saves with btnSaveImageClick
 * and moves on with btnnextClick until walking() turns false. Answers to the file dialog are
 * queued in desktop.openFileAnswers beforehand, and dialogs are read back from desktop.messages,
 * which the opening helpers empty. The parameterised suites repeat one scenario over refused
 * starts, ways of leaving a walk and name clashes.
 */
#include "tests/support/ImageFixtures.h"
#include "tests/ui/MainWindowFixture.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostPath.h"
#include "platform/RunLock.h"
#include "rewrite/SaveDirCheck.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <regex>

namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The SRC and HREF values of the pages below `tree` that name no file there, as "page: value".
std::vector<std::string> brokenReferences(const TempDir& dir, const std::string& tree) {
    namespace fs = std::filesystem;
    // Group 1 holds a quoted value and group 2 an unquoted one, which ends at white space, a quote
    // or ">". So SRC="images/a b.jpg" gives images/a b.jpg, and SRC=last.jpg> gives last.jpg. The
    // raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote.
    static const std::regex reference(R"re((?:SRC|HREF)=(?:"([^"]*)"|([^\s>"]+)))re", std::regex::icase);
    std::vector<std::string> broken;
    const fs::path root = dir.hostPath(tree);
    for (const auto& [name, content] : dir.tree(tree)) {
        // The tree also holds pictures and marker files; only names ending in lower-case ".htm"
        // are scanned as pages.
        if (!name.ends_with(".htm"))
            continue;
        // Values are resolved from the page's own directory, not from the root of the tree:
        // "../images/other.jpg" in sub/page.htm must exist as images/other.jpg below the root.
        const fs::path pageDir = (root / name).parent_path();
        for (std::sregex_iterator it(content.begin(), content.end(), reference), end; it != end; ++it) {
            // Testing whether group 1 matched, rather than whether it is empty, keeps SRC="" in
            // the quoted branch. Its path is then the page's directory, which is no regular file,
            // so the empty value is listed as broken.
            const std::string value = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            if (!fs::is_regular_file(pageDir / value))
                broken.push_back(name + ": " + value);
        }
    }
    return broken;
}

// A site whose selected images, in table order, are: a transparent GIF, a photo, another
// transparent GIF, a file of no known picture format and a last photo.
class ManualProcessing : public MainWindowFixture {
protected:
    // Both photos are written at quality 95, which leaves room for a recompression at 80 or 50 to
    // come out smaller; a replacement larger than its original is refused.
    ManualProcessing() {
        dir.makeDir("site/images");
        dir.write("site/index.htm", "<HTML><BODY>\n"
                                    "<IMG SRC=\"images/before.gif\">\n"
                                    "<IMG SRC=\"images/photo.jpg\" BORDER=0>\n"
                                    "<IMG SRC=\"images/after.gif\">\n"
                                    "<IMG SRC=\"images/notes.gif\">\n"
                                    "<IMG SRC=last.jpg>\n"
                                    "</BODY></HTML>\n");
        writeGif(dir.hostPath("site/images/before.gif"), transparentGif());
        writeJpeg(dir.hostPath("site/images/photo.jpg"), {.width = 200, .height = 150, .quality = 95});
        writeGif(dir.hostPath("site/images/after.gif"), transparentGif());
        // The name promises a GIF but the 3000 bytes have no GIF header, so the file is selected
        // by its size and can only be rejected once it is read.
        dir.write("site/images/notes.gif", std::string(3000, 'n'));
        writeJpeg(dir.hostPath("site/last.jpg"), {.width = 160, .height = 120, .quality = 95});
        // Queued before the site is opened: toolbar button 1 asks for a file and takes this
        // answer.
        desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    }

    // The mark of "1" is set before the site is opened, low enough for these small files to be
    // selected. A failed ASSERT leaves this helper only, and the test that called it carries on.
    // The messages are emptied last, so that later checks see just what the walk itself reports.
    void openSite() {
        model.load();
        model.standard.markSizeChange("1");
        model.toolbarClick(1);
        ASSERT_TRUE(model.window.btnManual.enabled);
        desktop.messages.clear();
    }
    std::string bytes(const std::string& relative) const { return std::to_string(dir.read(relative).size()); }
    std::string host(const std::string& relative) const { return dir.hostPath(relative); }
    // The tag holds the path in the form of dir.path, so it is compared with that and not with
    // host().
    std::string shown() const { return model.manual.lbloriginal.tag; }
    // Names are relative to the site, such as "images/before.gif". The call throws when
    // keepOriginals has not run or the name was not there.
    std::string original(const std::string& relative) const { return originals_.at(relative); }
    void keepOriginals() { originals_ = dir.tree("site"); }

    // A copy of the site's files by relative name. It has to be taken before the walk, which adds
    // index.bak and SmallVersion to the same directory.
    std::map<std::string, std::string> originals_;
};

// One whole walk: the start, a quality change, a save, a Next that skips two files, and the Next
// that ends it. Later checks depend on what the earlier steps left behind, so the order of the
// blocks matters.
TEST_F(ManualProcessing, WalksThroughTheSelectedImagesToTheReport) {
    keepOriginals();
    openSite();
    model.manual.btnManualClick();

    // The transparent GIF before the photo is passed over; the photo is on show at 80%.
    EXPECT_EQ(shown(), dir.path("site/images/photo.jpg"));
    // Positions count from 1 and include the files passed over, so the photo is 2 although it is
    // the first image shown.
    EXPECT_EQ(model.window.lbliIndex.tag, "2");
    EXPECT_EQ(model.SSTab1.selected(), MainWindowModel::tabManual);
    EXPECT_TRUE(model.SSTab1.tab(MainWindowModel::tabManual).visible);
    // The resource table counts from 1 and the list box from 0, so entry 1 here and entry 0 below
    // are both before.gif. Passing over an image clears its selection in both places.
    EXPECT_FALSE(model.site().resourceTable[1].selected);
    EXPECT_FALSE(model.window.lstImages.selected[0]);
    // A reference, so the captions read through it later are the current ones and not those of
    // this moment.
    const ManualTab& tab = model.manual;
    EXPECT_EQ(tab.lblorigwidth.caption, "Width : 200");
    EXPECT_EQ(tab.lblorigheight.caption, "Height : 150");
    EXPECT_EQ(tab.lblorigsize.caption, "Bytes :  " + bytes("site/images/photo.jpg"));
    // Copied now because the file's absence is checked after the walk has ended.
    const std::string preview = tab.previewTempPath();
    EXPECT_EQ(tab.lblcompressed.tag, preview);
    // The preview lies beside the settings file, outside the site, so trying out qualities writes
    // nothing into the user's tree.
    EXPECT_EQ(directoryPart(preview), directoryPart(appPaths().settingsPath));
    EXPECT_EQ(readJpegFacts(platform::toHostPath(preview)).estimatedQuality, 80);
    EXPECT_EQ(tab.lblnewwidth.caption, "Width : 200");
    EXPECT_EQ(tab.lblnewheight.caption, "Height : 150");
    // Reads the size from disk at each call, since the preview file is written again under the
    // same path when the quality changes.
    const auto previewBytes = [&] {
        return std::to_string(std::filesystem::file_size(platform::toHostPath(preview)));
    };
    EXPECT_EQ(tab.lblnewsize.caption, "Bytes : " + previewBytes());
    EXPECT_TRUE(tab.btnSaveImage.enabled && tab.btnnext.enabled);
    ASSERT_NE(tab.Lead1.ImageHandle(), nullptr);
    ASSERT_NE(tab.Lead2.ImageHandle(), nullptr);

    // A quality change recompresses the preview from the original at once.
    const std::string at80 = tab.lblnewsize.caption;
    // Option 3 stands for 50%, against the 80% of option 0 that the walk began with.
    model.manual.rbcompressClick(3);
    EXPECT_EQ(readJpegFacts(platform::toHostPath(preview)).estimatedQuality, 50);
    EXPECT_EQ(tab.lblnewsize.caption, "Bytes : " + previewBytes());
    // The earlier caption was copied as a string; a reference to the label would compare the new
    // text with itself.
    EXPECT_NE(tab.lblnewsize.caption, at80);

    model.manual.btnSaveImageClick();
    // The saved file keeps its relative directory below SmallVersion and gets KS before the
    // extension. It has the quality of the preview last shown, not the one the image started with.
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 50);
    EXPECT_TRUE(model.site().imageSaved);
    // Once the image is saved there is nothing more to save, so just Next remains available.
    EXPECT_FALSE(tab.btnSaveImage.enabled);
    EXPECT_TRUE(tab.btnnext.enabled);
    // The ALT text gives the size in whole kilobytes. Dividing by 1024.0 keeps the fraction for
    // the rounding: 3000 bytes are 2.93 and give "3k".
    const std::string savedKb = std::to_string(
        roundHalfEven(static_cast<double>(dir.read("site/SmallVersion/images/photoKS.jpg").size()) / 1024.0));
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"),
                HasSubstr("<IMG SRC=\"images/photoKS.jpg\" BORDER=0 HEIGHT=150 WIDTH=200 ALT=\"photoKS.jpg " +
                          savedKb + "k\">"));

    // Next passes over the transparent GIF after the photo as the start passed over the one before
    // it, and drops the file of no known format without a word.
    model.manual.btnnextClick();
    EXPECT_EQ(shown(), dir.path("site/last.jpg"));
    // Positions 3 and 4, the transparent GIF and the unreadable file, were skipped within the one
    // click.
    EXPECT_EQ(model.window.lbliIndex.tag, "5");
    // The 50% chosen for the previous photo does not carry over: the choice is back at the
    // advanced tab's quality, and imageSaved is cleared for the new image.
    EXPECT_EQ(model.manual.rbcompress.selected, 0);
    EXPECT_FALSE(model.site().imageSaved);
    EXPECT_FALSE(model.site().resourceTable[3].selected);
    EXPECT_FALSE(model.window.lstImages.selected[2]);
    EXPECT_FALSE(model.site().resourceTable[4].selected);
    EXPECT_TRUE(desktop.messages.empty());

    // The last photo is passed without a save, so it has to reach the output unconverted.
    model.manual.btnnextClick();
    // An ASSERT, because the next check reads messages[0] and needs the list not to be empty.
    ASSERT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
    EXPECT_EQ(desktop.messages[0].text, "No images left to bust!");
    EXPECT_EQ(model.SSTab1.selected(), MainWindowModel::tabStandard);
    EXPECT_TRUE(model.SSTab1.tab(MainWindowModel::tabManual).visible);
    EXPECT_FALSE(model.manual.walking());
    EXPECT_EQ(tab.lblorigwidth.caption, "Width : ");
    EXPECT_EQ(tab.lblnewsize.caption, "Bytes : ");
    EXPECT_EQ(tab.Lead1.ImageHandle(), nullptr);
    EXPECT_EQ(tab.Lead2.FileWidth(), 0);
    // The end of the walk deletes the temporary preview as well as emptying the labels and both
    // picture controls.
    EXPECT_FALSE(std::filesystem::exists(platform::toHostPath(preview)));

    const auto out = dir.tree("site/SmallVersion");
    // Whatever was not converted is copied byte for byte, so that the output site is complete on
    // its own.
    for (const char* same : {"images/before.gif", "images/after.gif", "images/notes.gif", "last.jpg"})
        EXPECT_EQ(out.at(same), original(same)) << same;
    // No page in the output refers to photo.jpg any more, so the original is left out of it.
    EXPECT_EQ(out.count("images/photo.jpg"), 0u);
    EXPECT_EQ(out.count("lastKS.jpg"), 0u);
    EXPECT_EQ(out.count(outputMarkName), 1u);
    // Seven files: the four copies above, images/photoKS.jpg, index.htm and the output mark. A
    // leftover lock or temporary file would show up here.
    EXPECT_EQ(out.size(), 7u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=last.jpg>"));
    EXPECT_EQ(dir.read("site/index.bak"), original("index.htm"));
    // Goes through the names known before the walk, so the added index.bak and SmallVersion are
    // allowed while a changed or missing original is not.
    auto site = dir.tree("site");
    for (const auto& [name, content] : originals_)
        EXPECT_EQ(site.at(name), content) << name;
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
}

// One set of advanced options and the way a start with it must end.
struct StartCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool lowsrc, replace, remove;
    const char* qualityText;
    const char* caption; // the refusal's, or "" for none
    bool backups;        // the ".bak" copies are made
};

// GoogleTest finds this by argument lookup in the type's own namespace and then prints the case
// name in place of the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class ManualStart : public ManualProcessing, public ::testing::WithParamInterface<StartCase> {};

// In none of the cases may a start leave a walk, an output directory or a lock behind. The cases
// differ in the message and in whether backups were already made.
TEST_P(ManualStart, RefusesOrStopsBeforeAnyImage) {
    const StartCase& c = GetParam();
    openSite();
    model.advanced.setRemoveImagesChecked(c.remove);
    model.advanced.setLowSrcChecked(c.lowsrc);
    model.advanced.setReplaceImageChecked(c.replace);
    model.site().qualityText = c.qualityText;
    model.manual.btnManualClick();
    EXPECT_FALSE(model.manual.walking());
    EXPECT_FALSE(model.SSTab1.tab(MainWindowModel::tabManual).visible);
    // The backups come after the checks of the options, so a refused start leaves no ".bak", while
    // a start that passes them and then stops does.
    EXPECT_EQ(dir.exists("site/index.bak"), c.backups);
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    // The silent case ends here; the tab checks below apply to refusals alone.
    if (std::string(c.caption).empty()) {
        EXPECT_TRUE(desktop.messages.empty());
        return;
    }
    ASSERT_THAT(desktop.captions(), ElementsAre(c.caption));
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::None);
    // A refusal takes the user to the tab where the missing option is set and disables the manual
    // tab.
    EXPECT_EQ(model.SSTab1.selected(), MainWindowModel::tabAdvanced);
    EXPECT_FALSE(model.SSTab1.tab(MainWindowModel::tabManual).enabled);
}

// OnlyRemove has a quality but neither replacement option. NoQuality has both options but an empty
// quality. RemoveWithReplace passes both checks, makes its backups and then stops without a
// message.
INSTANTIATE_TEST_SUITE_P(Cases, ManualStart,
                         ::testing::Values(StartCase{"OnlyRemove", false, false, true, "80",
                                                     "Kestrim Missing Image Option", false},
                                           StartCase{"NoQuality", true, true, false, "",
                                                     "Kestrim Compression Level", false},
                                           StartCase{"RemoveWithReplace", false, true, true, "80", "", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ManualProcessing, RefusalTextsAreTheStartsOwn) {
    openSite();
    model.advanced.setLowSrcChecked(false);
    model.advanced.setReplaceImageChecked(false);
    model.manual.btnManualClick();
    // With a replacement option on, the first check passes and the start gets as far as the
    // missing quality, so the two messages come in this order.
    model.advanced.setReplaceImageChecked(true);
    model.site().qualityText.clear();
    model.manual.btnManualClick();
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[0].text, "Please Select an Image replacement option");
    EXPECT_EQ(desktop.messages[1].text, "Please Select a level of compression");

    // A start that passes shows the tab again, enabled.
    model.site().qualityText = "80";
    model.manual.btnManualClick();
    // The two refusals had disabled the tab, so a start that passes has to enable it again.
    EXPECT_TRUE(model.SSTab1.tab(MainWindowModel::tabManual).enabled);
    EXPECT_EQ(model.SSTab1.selected(), MainWindowModel::tabManual);
}

TEST_F(ManualProcessing, OtherTakesTheAdvancedValueAndWholeNumbersOnly) {
    openSite();
    model.manual.btnManualClick();
    const std::string preview = platform::toHostPath(model.manual.previewTempPath());
    // Reads the quality out of the preview file itself, so it shows what was compressed and not
    // what the options say.
    const auto quality = [&] { return readJpegFacts(preview).estimatedQuality; };
    ASSERT_EQ(quality(), 80);

    // "Other" compresses nothing: its box takes tab 1's value and the focus.
    model.advanced.txtOther.text = "65";
    model.manual.rbcompressClick(MainWindowModel::otherOption);
    EXPECT_EQ(quality(), 80);
    EXPECT_TRUE(model.manual.txtother2.enabled);
    EXPECT_EQ(model.manual.txtother2.text, "65");
    EXPECT_EQ(model.focus(), "txtother2");
    model.manual.rbcompressClick(MainWindowModel::otherOption); // now "65%"
    EXPECT_EQ(quality(), 65);

    // One text below the range, one that is no number, an empty one and one above the range. Each
    // must leave the preview at 65 and put the focus back in the box.
    for (const char* typed : {"0", "abc", "", "150"}) {
        // Emptied in each round, so that exactly one message belongs to the text just typed.
        desktop.messages.clear();
        model.manual.txtother2Change(typed);
        model.manual.rbcompressClick(MainWindowModel::otherOption);
        EXPECT_EQ(quality(), 65) << typed;
        ASSERT_THAT(desktop.captions(), ElementsAre("Kestrim Compression Level")) << typed;
        EXPECT_EQ(desktop.messages[0].text, "The compression factor must be a whole number from 1 to 100.");
        EXPECT_EQ(model.focus(), "txtother2");
    }
    // After four refusals the box still accepts a valid number.
    model.manual.txtother2Change("5");
    model.manual.rbcompressClick(MainWindowModel::otherOption);
    EXPECT_EQ(quality(), 5);
}

TEST_F(ManualProcessing, EachImageStartsAtTheAdvancedQualityAndShowsItChosen) {
    openSite();
    model.advanced.rbJpegClick(2); // 60%
    model.manual.btnManualClick();
    EXPECT_EQ(model.manual.rbcompress.selected, 2);
    EXPECT_EQ(readJpegFacts(platform::toHostPath(model.manual.previewTempPath())).estimatedQuality, 60);
    // Changes the first photo to 80%, so that the check after Next can tell a reset to 60% from a
    // choice carried over.
    model.manual.rbcompressClick(0);
    model.manual.btnnextClick(); // the last photo
    EXPECT_EQ(model.manual.rbcompress.selected, 2);
    EXPECT_EQ(readJpegFacts(platform::toHostPath(model.manual.previewTempPath())).estimatedQuality, 60);
}

// A site of the given page with the given pictures, opened with every file over the mark.
class ManualMends : public MainWindowFixture {
protected:
    // The directory "outside" lies beside the site, for a picture that a page reaches with "../".
    ManualMends() {
        dir.makeDir("site/images");
        dir.makeDir("outside");
    }
    // The pictures have to be on disk before this call, because opening the site measures the
    // files the page refers to. As in openSite, the messages are emptied at the end.
    void openPage(const std::string& page) {
        dir.write("site/index.htm", page);
        desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
        model.load();
        model.site().whatToBust = "All";
        model.standard.markSizeChange("1");
        model.toolbarClick(1);
        desktop.messages.clear();
    }
    // The height is three quarters of the width in whole numbers: 200 gives 150 and 160 gives 120,
    // the figures expected in the rewritten tags.
    void photo(const std::string& relative, int quality = 95, int width = 200) {
        writeJpeg(dir.hostPath(relative), {.width = width, .height = width * 3 / 4, .quality = quality});
    }
    // Next until the walk ends; the paths shown, in order.
    std::vector<std::string> walkToTheEnd() {
        std::vector<std::string> shown;
        // The limit of 20 keeps a walk that fails to advance from hanging the test; the list
        // returned is then too long and the caller's comparison fails.
        for (int guard = 0; model.manual.walking() && guard < 20; ++guard) {
            shown.push_back(model.manual.lbloriginal.tag);
            model.manual.btnnextClick();
        }
        return shown;
    }
};

// Before the first image shown and after it alike.
TEST_F(ManualMends, GifsAJpegWouldSpoilAndEarlierRunFilesArePassedOver) {
    GifOptions animated;
    animated.width = 120;
    animated.height = 90;
    // With this frame added the picture is an animation, which a JPEG cannot hold, just as it
    // cannot hold the transparency of clear.gif.
    animated.frames.push_back(GifFrameOptions{});
    writeGif(dir.hostPath("site/anim.gif"), animated);
    photo("site/photo.jpg");
    // A photoKS.jpg beside photo.jpg looks like the output of an earlier run, so it is not offered
    // for another conversion.
    photo("site/photoKS.jpg", 50);
    writeGif(dir.hostPath("site/clear.gif"), transparentGif());
    writeGif(dir.hostPath("site/later.gif"), animated);
    openPage("<IMG SRC=anim.gif><IMG SRC=photo.jpg><IMG SRC=photoKS.jpg><IMG SRC=clear.gif><IMG SRC=later.gif>");
    model.manual.btnManualClick();
    EXPECT_THAT(walkToTheEnd(), ElementsAre(dir.path("site/photo.jpg")));
    const auto out = dir.tree("site/SmallVersion");
    // photo.jpg belongs in the list too: walkToTheEnd passes it without saving, so it is copied
    // like the others.
    for (const char* same : {"anim.gif", "photoKS.jpg", "clear.gif", "later.gif", "photo.jpg"})
        EXPECT_EQ(out.at(same), dir.read(std::string("site/") + same)) << same;
    EXPECT_EQ(out.count("clearKS.jpg"), 0u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=clear.gif>"));
}

TEST_F(ManualMends, AReplacementLargerThanItsOriginalIsNotUsed) {
    // The original is compressed hard, at quality 20, so that recompressing it at 100 gives a
    // larger file.
    photo("site/small.jpg", 20, 400);
    openPage("<IMG SRC=small.jpg>");
    model.manual.btnManualClick();
    model.manual.txtother2Change("100");
    model.manual.rbcompressClick(MainWindowModel::otherOption);
    model.manual.btnSaveImageClick();
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Image Kept"));
    EXPECT_FALSE(model.site().imageSaved);
    // The save was refused, so the button stays enabled and the user can try a lower quality.
    EXPECT_TRUE(model.manual.btnSaveImage.enabled);
    EXPECT_FALSE(dir.exists("site/SmallVersion/smallKS.jpg"));
    model.manual.btnnextClick();
    const auto out = dir.tree("site/SmallVersion");
    EXPECT_EQ(out.at("small.jpg"), dir.read("site/small.jpg"));
    EXPECT_EQ(out.count("smallKS.jpg"), 0u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=small.jpg>"));
}

// Both pictures would become lolaKS.jpg. The GIF is saved first, when no such file exists yet, and
// still takes lola-gifKS.jpg, leaving the plain name to the JPEG.
TEST_F(ManualMends, AGifBesideAJpegOfItsNameGetsItsOwnName) {
    writeGif(dir.hostPath("site/lola.gif"), {.width = 240, .height = 180, .globalColours = 256});
    photo("site/lola.jpg");
    openPage("<IMG SRC=lola.gif><IMG SRC=lola.jpg>");
    model.manual.btnManualClick();
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    const auto out = dir.tree("site/SmallVersion");
    EXPECT_THAT(out.at("index.htm"), HasSubstr("SRC=lola-gifKS.jpg"));
    EXPECT_THAT(out.at("index.htm"), HasSubstr("SRC=lolaKS.jpg"));
    // The widths tell the sources apart: 240 comes from the GIF and 200 from the photo.
    EXPECT_EQ(readJpegFacts(dir.hostPath("site/SmallVersion/lola-gifKS.jpg")).width, 240);
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
    EXPECT_EQ(readJpegFacts(dir.hostPath("site/SmallVersion/lolaKS.jpg")).width, 200);
}

TEST_F(ManualMends, APictureSavedOnOnePageIsShownByEveryPage) {
    photo("site/images/photo.jpg");
    dir.write("site/sub/page.htm", "<IMG SRC=\"../images/photo.jpg\">");
    openPage("<IMG SRC=\"images/photo.jpg\"><A HREF=\"sub/page.htm\">sub</A>");
    ASSERT_TRUE(markSaveDir(model.window)); // the earlier run's output
    model.manual.btnManualClick();
    model.manual.rbcompressClick(3);
    model.manual.btnSaveImageClick();
    // The same picture on the second page, passed with Next: that page shows the converted file too.
    model.manual.btnnextClick();
    // The same file is shown a second time, because the walk goes by the pictures of each page and
    // not by distinct files.
    EXPECT_EQ(model.manual.lbloriginal.tag, dir.path("site/images/photo.jpg"));
    model.manual.btnnextClick();
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"), HasSubstr("SRC=\"images/photoKS.jpg\""));
    // The new name is written relative to the page it stands on, hence the "../" that index.htm
    // does not have.
    EXPECT_THAT(dir.read("site/SmallVersion/sub/page.htm"), HasSubstr("SRC=\"../images/photoKS.jpg\""));
    EXPECT_EQ(readJpegFacts(dir.hostPath("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 50);
    // Both pages show the converted file, so nothing in the output needs the original.
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/photo.jpg"));
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
}

TEST_F(ManualMends, AUsersFileOfTheNewNameIsKeptAndTheSaveTakesTheNextName) {
    photo("site/photo.jpg");
    // Only 20 pixels wide, so the width check at the end can tell this file from a conversion of
    // the 200 pixel photo.
    dir.write("site/photoKS.jpg", makeJpeg({.width = 20, .height = 10}));
    const std::string user = dir.read("site/photoKS.jpg");
    openPage("<IMG SRC=photo.jpg>");
    // In this mode the converted file goes beside the original, which is where the user's file
    // already has the name.
    model.advanced.setOverwriteHtmlChecked(true);
    model.manual.btnManualClick();
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    EXPECT_EQ(dir.read("site/photoKS.jpg"), user);
    EXPECT_THAT(dir.read("site/index.htm"), HasSubstr("SRC=photoKS-1.jpg"));
    EXPECT_EQ(readJpegFacts(dir.hostPath("site/photoKS-1.jpg")).width,
              readJpegFacts(dir.hostPath("site/photo.jpg")).width);
}

TEST_F(ManualMends, OverwriteModeLeavesAPageWithoutBackupAndListsIt) {
    photo("site/photo.jpg");
    dir.write("site/index.bak", "taken");
    // With index.bak and the numbers 1 to 99 all taken, no backup name is left.
    for (int n = 1; n <= 99; ++n)
        dir.write("site/index.bak." + std::to_string(n), "taken");
    openPage("<IMG SRC=photo.jpg>");
    const std::string page = dir.read("site/index.htm");
    model.advanced.setOverwriteHtmlChecked(true);
    model.manual.btnManualClick();
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    // A page without a backup is not overwritten, and the picture saved for it must not stay
    // behind unused either.
    EXPECT_EQ(dir.read("site/index.htm"), page);
    EXPECT_FALSE(dir.exists("site/photoKS.jpg"));
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages.back().caption, "Kestrim Errors");
    EXPECT_EQ(desktop.messages.back().text,
              dir.hostPath("site/index.htm") + ": no backup could be made, so the page was not rewritten");
}

TEST_F(ManualMends, OverwriteModeSavesBesideTheOriginal) {
    photo("site/images/photo.jpg");
    openPage("<IMG SRC=\"images/photo.jpg\">");
    model.advanced.setOverwriteHtmlChecked(true);
    model.manual.btnManualClick();
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    // No option was clicked, so the file has the starting quality of 80%.
    EXPECT_EQ(readJpegFacts(dir.hostPath("site/images/photoKS.jpg")).estimatedQuality, 80);
    EXPECT_THAT(dir.read("site/index.htm"), HasSubstr("SRC=\"images/photoKS.jpg\""));
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
}

TEST_F(ManualMends, NothingIsWrittenWhenTheSaveDirectoryIsRefusedOrTheSiteBusy) {
    photo("site/photo.jpg");
    openPage("<IMG SRC=photo.jpg>");
    // The whole tree with its contents, so that a backup, a lock or an output file left by the
    // refused start makes the comparison fail.
    const auto before = dir.tree("site");
    // "." names the index directory itself, where output would land among the originals.
    model.advanced.saveDirChange(".");
    model.manual.btnManualClick();
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Save Directory"));
    EXPECT_EQ(dir.tree("site"), before);

    model.advanced.saveDirChange("SmallVersion");
    desktop.messages.clear();
    {
        // Lives in its own block so that the lock is released at the closing brace; the start that
        // follows needs it free.
        std::unique_ptr<platform::RunLock> other;
        ASSERT_EQ(platform::RunLock::take(model.site().indexDir, other), platform::RunLock::Outcome::Taken);
        model.manual.btnManualClick();
        EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Site Busy"));
        EXPECT_FALSE(model.manual.walking());
    }
    // A walk holds the lock until it ends: an automatic run meanwhile ends the walk first.
    model.manual.btnManualClick();
    ASSERT_TRUE(model.manual.walking());
    std::unique_ptr<platform::RunLock> other;
    // The lock is refused even within the same process while the walk holds it.
    EXPECT_EQ(platform::RunLock::take(model.site().indexDir, other), platform::RunLock::Outcome::Busy);
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_FALSE(model.manual.walking());
}

TEST_F(ManualMends, ASaveDirectoryTypedDuringTheWalkIsNotWrittenTo) {
    photo("site/photo.jpg");
    openPage("<IMG SRC=photo.jpg>");
    model.manual.btnManualClick();
    // Typed after the start, so the walk goes on writing to SmallVersion, the directory it began
    // with. The box keeps the new text.
    model.advanced.saveDirChange(".");
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    EXPECT_TRUE(dir.exists("site/SmallVersion/photoKS.jpg"));
    EXPECT_TRUE(dir.exists("site/SmallVersion/index.htm"));
    EXPECT_FALSE(dir.exists("site/photoKS.jpg"));
    EXPECT_EQ(model.window.txtsavedir.text, ".");
    // One picture was saved, so the final report must not give a figure of 0 Kb.
    EXPECT_THAT(desktop.messages.back().text, ::testing::Not(HasSubstr(" 0 Kb.")));
}

TEST_F(ManualMends, AnImageOutsideTheIndexDirectoryIsNamedInTheReport) {
    photo("outside/far.jpg");
    openPage("<IMG SRC=\"../outside/far.jpg\">");
    model.manual.btnManualClick();
    ASSERT_EQ(model.manual.lbloriginal.tag, dir.path("outside/far.jpg"));
    model.manual.btnSaveImageClick();
    // The picture can be shown, but it has no place below the save directory that mirrors its
    // path, so the save is refused and the walk stays usable.
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Filepath Error"));
    EXPECT_FALSE(model.site().imageSaved);
    model.manual.btnnextClick();
    EXPECT_THAT(desktop.messages.back().text, HasSubstr(dir.hostPath("outside/far.jpg") + ", \n"));
    // Neither beside the original nor under the save directory may a converted file or a new
    // directory appear.
    EXPECT_FALSE(dir.exists("outside/farKS.jpg"));
    EXPECT_FALSE(dir.exists("site/SmallVersion/outside"));
}

TEST_F(ManualMends, NoImageToShowEndsTheWalkAtOnce) {
    writeGif(dir.hostPath("site/trans.gif"), transparentGif());
    openPage("<IMG SRC=trans.gif>");
    model.manual.btnManualClick();
    // The start itself finds that no image is left, so it writes the output and reports without a
    // click on Next.
    EXPECT_FALSE(model.manual.walking());
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
    EXPECT_EQ(dir.read("site/SmallVersion/trans.gif"), dir.read("site/trans.gif"));
    EXPECT_FALSE(model.SSTab1.tab(MainWindowModel::tabManual).visible);
}

TEST_F(ManualMends, ClearingTheSiteEndsTheWalk) {
    photo("site/photo.jpg");
    openPage("<IMG SRC=photo.jpg>");
    model.manual.btnManualClick();
    const std::string preview = model.manual.previewTempPath();
    ASSERT_TRUE(std::filesystem::exists(platform::toHostPath(preview)));
    model.clearClick();
    EXPECT_FALSE(model.manual.walking());
    EXPECT_FALSE(std::filesystem::exists(platform::toHostPath(preview)));
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    // Late clicks, after the walk has ended, must do nothing and raise no message.
    model.manual.btnnextClick();
    model.manual.btnSaveImageClick();
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(ManualMends, AWalkLeavesTheEarlierOutputAsItWasUntilItRewritesAPage) {
    photo("site/images/photo.jpg");
    photo("site/images/other.jpg", 95, 160);
    dir.write("site/sub/page.htm", "<IMG SRC=\"../images/other.jpg\">");
    openPage("<IMG SRC=\"images/photo.jpg\"><A HREF=\"sub/page.htm\">sub</A>");
    // The first walk converts both pictures, so that its output differs from the source pages and
    // a page put back too early would be noticed.
    model.manual.btnManualClick();
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    ASSERT_FALSE(model.manual.walking());
    const auto earlier = dir.tree("site/SmallVersion");
    ASSERT_THAT(earlier.at("index.htm"), HasSubstr("images/photoKS.jpg"));
    ASSERT_THAT(earlier.at("sub/page.htm"), HasSubstr("../images/otherKS.jpg"));

    // Until the walk edits a page, a walk that is killed leaves the earlier site as it was.
    desktop.messages.clear();
    model.manual.btnManualClick();
    auto started = dir.tree("site/SmallVersion");
    // The earlier listing was taken with no walk running. Without this line the second walk's lock
    // file would make the counts differ by one.
    started.erase(platform::runLockName); // the walk holds the save directory
    EXPECT_EQ(started.size(), earlier.size());
    for (const char* page : {"index.htm", "sub/page.htm"}) {
        ASSERT_EQ(started.count(page), 1u) << page;
        EXPECT_EQ(started.at(page), earlier.at(page)) << page;
    }
    model.manual.btnnextClick(); // the photo, passed unconverted
    model.manual.rbcompressClick(3);
    model.manual.btnSaveImageClick(); // its page is edited from the page itself, not the earlier edit
    EXPECT_THAT(desktop.captions(), IsEmpty());
    auto out = dir.tree("site/SmallVersion");
    // The first picture was passed unconverted, yet its page still has the earlier walk's text; it
    // is replaced only at the end.
    EXPECT_EQ(out.at("index.htm"), earlier.at("index.htm"));
    EXPECT_THAT(out.at("sub/page.htm"), HasSubstr("<IMG SRC=\"../images/otherKS.jpg\" HEIGHT=120 WIDTH=160 ALT="));
    EXPECT_EQ(readJpegFacts(dir.hostPath("site/SmallVersion/images/otherKS.jpg")).estimatedQuality, 50);

    // At the walk's end the pages it did not edit are their pages' own again.
    model.manual.btnnextClick();
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
    out = dir.tree("site/SmallVersion");
    // The page refers to photo.jpg again, so the end of the walk must also bring back that
    // picture, which the first walk had left out.
    EXPECT_EQ(out.at("index.htm"), dir.read("site/index.htm"));
    EXPECT_EQ(out.at("images/photo.jpg"), dir.read("site/images/photo.jpg"));
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
}

// Ways to abandon a walk while images are still waiting. StartAgain differs from the rest in that
// a new walk is running afterwards.
enum class Leave { Exit, Open, Clear, AutoRunElsewhere, StartAgain };

struct LeaveCase {
    const char* name;
    Leave leave;
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class WalkLeftEarly : public ManualMends, public ::testing::WithParamInterface<LeaveCase> {};

// The walk is left right after the first save, without a Next. Whichever way it ends, SmallVersion
// must hold the edited first page, the untouched second page and the pictures they show.
TEST_P(WalkLeftEarly, LeavesACompleteSite) {
    photo("site/images/photo.jpg");
    photo("site/images/banner.jpg", 95, 120);
    photo("site/images/other.jpg", 95, 160);
    dir.write("site/sub/page.htm", "<IMG SRC=\"../images/other.jpg\"><A HREF=\"../index.htm\">home</A>");
    openPage("<IMG SRC=\"images/photo.jpg\"><IMG SRC=\"images/banner.jpg\"><A HREF=\"sub/page.htm\">sub</A>");
    model.manual.btnManualClick();
    model.manual.btnSaveImageClick();
    const Leave leave = GetParam().leave;
    switch (leave) {
    case Leave::Exit:
        model.toolbarClick(4);
        break;
    case Leave::Open:
        // The toolbar's open button asks for a file again, so it needs a second answer in the
        // queue.
        desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
        model.toolbarClick(1);
        break;
    case Leave::Clear:
        model.clearClick();
        break;
    case Leave::AutoRunElsewhere:
        // The automatic run writes to another directory, so the abandoned walk's output and the
        // run's own can be checked separately.
        model.advanced.saveDirChange("Elsewhere");
        ASSERT_TRUE(model.btnKestrimClick());
        EXPECT_THAT(brokenReferences(dir, "site/Elsewhere"), IsEmpty());
        break;
    case Leave::StartAgain:
        model.manual.btnManualClick();
        break;
    }
    EXPECT_EQ(model.manual.walking(), leave == Leave::StartAgain);
    // The lock follows the walk: released by the first four ways, and held again by the new walk
    // after StartAgain.
    EXPECT_EQ(dir.exists(std::string("site/") + platform::runLockName), leave == Leave::StartAgain);
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
    const auto out = dir.tree("site/SmallVersion");
    ASSERT_EQ(out.count("index.htm"), 1u);
    ASSERT_EQ(out.count("sub/page.htm"), 1u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("SRC=\"images/photoKS.jpg\""));
    // The banner was still waiting when the walk was left, so its tag stays as written, without
    // size attributes.
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=\"images/banner.jpg\">"));
    EXPECT_EQ(out.at("sub/page.htm"), dir.read("site/sub/page.htm"));
    for (const char* same : {"images/banner.jpg", "images/other.jpg"})
        EXPECT_EQ(out.at(same), dir.read(std::string("site/") + same)) << same;
    EXPECT_EQ(out.count("images/photo.jpg"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkLeftEarly,
                         ::testing::Values(LeaveCase{"Exit", Leave::Exit}, LeaveCase{"Open", Leave::Open},
                                           LeaveCase{"Clear", Leave::Clear},
                                           LeaveCase{"AutoRunElsewhere", Leave::AutoRunElsewhere},
                                           LeaveCase{"StartAgain", Leave::StartAgain}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ManualMends, AnEarlierRunsFileGivesWayToTheQualityChosenNow) {
    photo("site/images/photo.jpg");
    photo("site/images/other.jpg", 95, 160);
    openPage("<IMG SRC=\"images/photo.jpg\"><IMG SRC=\"images/other.jpg\">");
    model.manual.btnManualClick();
    // Saves both pictures at 50%; the second Next ends the walk, so the start below is a new one.
    for (int image = 0; image < 2; ++image) {
        model.manual.rbcompressClick(3);
        model.manual.btnSaveImageClick();
        model.manual.btnnextClick();
    }
    const auto quality = [&](const std::string& file) {
        return readJpegFacts(dir.hostPath("site/SmallVersion/images/" + file)).estimatedQuality;
    };
    ASSERT_EQ(quality("photoKS.jpg"), 50);
    ASSERT_EQ(quality("otherKS.jpg"), 50);

    desktop.messages.clear();
    model.manual.btnManualClick();
    model.manual.btnSaveImageClick(); // at 80%
    // The converted file of the earlier run is replaced under the same name, unlike a user's own
    // file, which makes the save take a numbered name.
    EXPECT_EQ(quality("photoKS.jpg"), 80);
    EXPECT_TRUE(model.site().imageSaved);
    // Passed without a save: the pages keep the original, not the earlier run's file.
    model.manual.btnnextClick();
    model.manual.btnnextClick();
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
    const std::string page = dir.read("site/SmallVersion/index.htm");
    EXPECT_THAT(page, HasSubstr("<IMG SRC=\"images/photoKS.jpg\" HEIGHT=150 WIDTH=200 ALT="));
    // otherKS.jpg from the first walk does not count as this walk's choice, so the tag shows the
    // original and the original is copied again.
    EXPECT_THAT(page, HasSubstr("<IMG SRC=\"images/other.jpg\">"));
    EXPECT_EQ(dir.read("site/SmallVersion/images/other.jpg"), dir.read("site/images/other.jpg"));
}

// One output mode, with a file of the user's own that already has the converted file's name.
struct OwnFileCase {
    const char* name;
    bool overwrite;
    const char* ownFile; // where the converted file would go
    const char* page;    // the output page
};

void PrintTo(const OwnFileCase& c, std::ostream* out) {
    *out << c.name;
}

class OwnFileAtThePlace : public ManualMends, public ::testing::WithParamInterface<OwnFileCase> {};

TEST_P(OwnFileAtThePlace, IsKeptWithAMessageByEveryWalk) {
    const OwnFileCase& c = GetParam();
    photo("site/images/photo.jpg");
    dir.write(c.ownFile, "a picture of the user's own");
    openPage("<IMG SRC=\"images/photo.jpg\">");
    model.advanced.setOverwriteHtmlChecked(c.overwrite);
    // The number is added in both modes; the mode only decides whether the file lands beside the
    // original or below SmallVersion.
    const std::string saved = c.overwrite ? "site/images/photoKS-1.jpg" : "site/SmallVersion/images/photoKS-1.jpg";
    // The second walk finds the save directory marked as this site's output by the first, and its
    // own numbered file, which it replaces.
    // (Overwrite mode has rewritten the page itself after the first walk.)
    for (int walk = 1; walk <= (c.overwrite ? 1 : 2); ++walk) {
        // Emptied for each walk, so the exact match below also proves that the second walk gives
        // the message again.
        desktop.messages.clear();
        model.manual.btnManualClick();
        model.manual.btnSaveImageClick();
        ASSERT_THAT(desktop.captions(), ElementsAre("Kestrim Image Kept")) << walk;
        EXPECT_EQ(desktop.messages[0].text, "The file " + dir.hostPath(c.ownFile) +
                                                " is already there and may be a file of your own, so it is kept and "
                                                "this image is saved as " + dir.hostPath(saved) + ".");
        EXPECT_TRUE(model.site().imageSaved);
        model.manual.btnnextClick();
        EXPECT_FALSE(model.manual.walking());
        EXPECT_EQ(dir.read(c.ownFile), "a picture of the user's own") << walk;
        // The page text is printed on failure, to show which name the tag was given.
        EXPECT_EQ(dir.read(c.page).find("images/photoKS-1.jpg") != std::string::npos, true) << dir.read(c.page);
        // The second walk must replace its own photoKS-1.jpg; counting on to photoKS-2.jpg would
        // add a file with each walk.
        EXPECT_FALSE(dir.exists(c.overwrite ? "site/images/photoKS-2.jpg" : "site/SmallVersion/images/photoKS-2.jpg"));
    }
}

// Both cases put the user's file beside the original, so SaveTree shows that a file there makes
// the name count as taken even when the output goes below SmallVersion.
INSTANTIATE_TEST_SUITE_P(Cases, OwnFileAtThePlace,
                         ::testing::Values(OwnFileCase{"SaveTree", false, "site/images/photoKS.jpg",
                                                       "site/SmallVersion/index.htm"},
                                           OwnFileCase{"Overwrite", true, "site/images/photoKS.jpg", "site/index.htm"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace kestrim::test

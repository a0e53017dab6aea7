/*
 * Runs manual walks over real picture files in a temporary site and checks them from outside: on
 * the labels and buttons, in the preview file, in the save directory and in the run lock. A test
 * writes its pictures, opens the page through a queued file dialog answer and starts the walk with
 * btnManualClick(); then rbcompressClick() remakes the preview, btnSaveImageClick() writes it and
 * btnnextClick() moves on until walking() is false. The opening helpers set the mark size before
 * the site is opened and clear the messages after it, so later message checks see only what the
 * walk itself reported.
 */
#include "tests/support/ImageFixtures.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/main/SiteFixture.h"

#include "core/Paths.h"
#include "platform/HostPath.h"
#include "platform/RunLock.h"
#include "ui/messages/RunMessages.h"

#include <gmock/gmock.h>

#include <filesystem>

// What the main window does around a manual walk: its tab, previews, labels and buttons, the
// boxes of the walk, and the ways the window ends a walk.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A site whose selected images, in table order, are: a transparent GIF, a photo, another
// transparent GIF, a file of no known picture format and a last photo.
class ManualProcessing : public MainWindowFixture {
protected:
    // The order of the images on the page is the order the tests count in. The resource table
    // counts from 1 and the image list from 0, so photo.jpg, the second image, is resourceTable[2]
    // but lstImages.selected[1].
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
        // The name ends in .gif but the content is 3000 letters, so only a look into the file
        // tells that it is no picture.
        dir.write("site/images/notes.gif", std::string(3000, 'n'));
        writeJpeg(dir.hostPath("site/last.jpg"), {.width = 160, .height = 120, .quality = 95});
        desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
    }

    void openSite() {
        model.load();
        // The mark is lowered to 1 after load(), where the box reads "30", and before the open, so
        // that the fixture's small files are selected.
        model.standard.markSizeChange("1");
        model.toolbarClick(1);
        // A failing ASSERT leaves only this helper, not the calling test, which would go on with
        // the messages of the opening still in the list.
        ASSERT_TRUE(model.standard.btnManual.enabled);
        desktop.messages.clear();
    }
    // The size as text, ready to be put behind the "Bytes" of a caption.
    std::string bytes(const std::string& relative) const { return std::to_string(dir.read(relative).size()); }
    std::string host(const std::string& relative) const { return dir.hostPath(relative); }
    // The tag of the original's label holds the full path of the image on show, so it tells which
    // image the walk has reached.
    std::string shown() const { return model.manual.lbloriginal.tag; }
    // The quality is estimated from the preview file on disk, so a change here proves that the
    // file was made again, which a label or a selected option would not.
    int previewQuality() const {
        return readJpegFacts(platform::toHostPath(model.manual.previewTempPath())).estimatedQuality;
    }
};

TEST_F(ManualProcessing, WalksThroughTheSelectedImagesToTheReport) {
    openSite();
    model.btnManualClick();

    // The transparent GIF before the photo is passed over; the photo is on show at 80%.
    EXPECT_EQ(shown(), dir.path("site/images/photo.jpg"));
    EXPECT_EQ(model.lbliIndex.tag, "2");
    EXPECT_EQ(model.SSTab1.selected(), tabManual);
    EXPECT_TRUE(model.SSTab1.tab(tabManual).visible);
    // Passing over an image also takes it out of the selection, in the table and in the list
    // alike. Entry 1 of the table is entry 0 of the list.
    EXPECT_FALSE(model.site.resourceTable[1].selected);
    EXPECT_FALSE(model.standard.lstImages.selected[0]);
    // A reference, not a copy, so the checks below follow each click made through model.manual.
    const ManualTab& tab = model.manual;
    EXPECT_EQ(tab.lblorigwidth.caption, "Width : 200");
    EXPECT_EQ(tab.lblorigheight.caption, "Height : 150");
    // This caption has two spaces after the colon, while the one of the compressed image has one.
    EXPECT_EQ(tab.lblorigsize.caption, "Bytes :  " + bytes("site/images/photo.jpg"));
    const std::string preview = tab.previewTempPath();
    EXPECT_EQ(tab.lblcompressed.tag, preview);
    // The preview is kept beside the settings file, outside the site, so it cannot end up among
    // the site's own files.
    EXPECT_EQ(directoryPart(files, preview), directoryPart(files, platform::appPaths().settingsPath));
    EXPECT_EQ(previewQuality(), 80);
    EXPECT_EQ(tab.lblnewwidth.caption, "Width : 200");
    EXPECT_EQ(tab.lblnewheight.caption, "Height : 150");
    // The size is read again at each call, because a new quality rewrites the file under the same
    // path.
    const auto previewBytes = [&] {
        return std::to_string(std::filesystem::file_size(platform::toHostPath(preview)));
    };
    EXPECT_EQ(tab.lblnewsize.caption, "Bytes : " + previewBytes());
    EXPECT_TRUE(tab.btnSaveImage.enabled && tab.btnnext.enabled);
    ASSERT_NE(tab.Lead1.ImageHandle(), nullptr);
    ASSERT_NE(tab.Lead2.ImageHandle(), nullptr);

    // A quality change recompresses the preview from the original at once.
    const std::string at80 = tab.lblnewsize.caption;
    // Option 3 stands for 50%. The caption at 80% was copied beforehand, since the label changes
    // with this click.
    model.manual.rbcompressClick(3);
    EXPECT_EQ(previewQuality(), 50);
    EXPECT_EQ(tab.lblnewsize.caption, "Bytes : " + previewBytes());
    EXPECT_NE(tab.lblnewsize.caption, at80);

    // Save writes the preview on show.
    model.manual.btnSaveImageClick();
    // The saved copy keeps its folder below the save directory and gets "KS" before the extension.
    // Its quality is 50 because Save takes the preview as it stands, not the quality the walk
    // began with.
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 50);
    // One save for each preview: the button closes after a save, and only Next is left to go on
    // with.
    EXPECT_FALSE(tab.btnSaveImage.enabled);
    EXPECT_TRUE(tab.btnnext.enabled);
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"), HasSubstr("<IMG SRC=\"images/photoKS.jpg\" BORDER=0 "));

    // Next passes over the transparent GIF after the photo as the start passed over the one before
    // it, and drops the file of no known format without a word.
    model.manual.btnnextClick();
    EXPECT_EQ(shown(), dir.path("site/last.jpg"));
    EXPECT_EQ(model.lbliIndex.tag, "5");
    // The 50% chosen for the previous photo is gone; the new image starts from the advanced tab's
    // choice again.
    EXPECT_EQ(model.manual.rbcompress.selected, 0);
    EXPECT_TRUE(tab.btnSaveImage.enabled);
    EXPECT_FALSE(model.site.resourceTable[3].selected);
    EXPECT_FALSE(model.standard.lstImages.selected[2]);
    EXPECT_FALSE(model.site.resourceTable[4].selected);
    EXPECT_FALSE(model.standard.lstImages.selected[3]);
    EXPECT_TRUE(desktop.messages.empty());

    // last.jpg is left without a save, so this click ends the walk. The page must still name
    // last.jpg, and everything the walk held is given back: the pictures, the preview file, the
    // run lock and the wait cursor.
    model.manual.btnnextClick();
    ASSERT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
    EXPECT_EQ(desktop.messages[0].text, "No images left to bust!");
    EXPECT_EQ(model.SSTab1.selected(), tabStandard);
    // After a walk that showed an image the manual tab stays visible, though it is no longer the
    // selected one.
    EXPECT_TRUE(model.SSTab1.tab(tabManual).visible);
    EXPECT_FALSE(model.manual.walking());
    EXPECT_EQ(tab.lblorigwidth.caption, "Width : ");
    EXPECT_EQ(tab.lblnewsize.caption, "Bytes : ");
    EXPECT_EQ(tab.Lead1.ImageHandle(), nullptr);
    EXPECT_EQ(tab.Lead2.FileWidth(), 0);
    EXPECT_FALSE(tab.btnSaveImage.enabled || tab.btnnext.enabled);
    EXPECT_FALSE(std::filesystem::exists(platform::toHostPath(preview)));
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"), HasSubstr("<IMG SRC=last.jpg>"));
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    EXPECT_FALSE(desktop.waitCursor);
}

// One way in which a start ends before its first image: the state of the three option boxes, the
// quality text, and what should come of it.
struct StartCase {
    const char* name;
    bool lowsrc, replace, remove;
    const char* qualityText;
    const char* caption; // the refusal's, or "" for none
    bool backups;        // the ".bak" copies are made
};

// GoogleTest finds this function through the argument's namespace and prints the case's name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class ManualStart : public ManualProcessing, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ManualStart, RefusesOrStopsBeforeAnyImage) {
    const StartCase& c = GetParam();
    openSite();
    // Remove has to be set first, because checking it clears the other two boxes. With the order
    // turned round, the RemoveWithReplace case would lose its replace box and test something else.
    model.advanced.setRemoveImagesChecked(c.remove);
    model.advanced.setLowSrcChecked(c.lowsrc);
    model.advanced.setReplaceImageChecked(c.replace);
    model.processing.qualityText = c.qualityText;
    model.btnManualClick();
    EXPECT_FALSE(model.manual.walking());
    EXPECT_FALSE(model.SSTab1.tab(tabManual).visible);
    // The backups tell how far the start got. A refusal comes before any file is touched, while
    // RemoveWithReplace gets as far as the copies and then stops without a message.
    EXPECT_EQ(dir.exists("site/index.bak"), c.backups);
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    EXPECT_FALSE(desktop.waitCursor);
    if (std::string(c.caption).empty()) {
        EXPECT_TRUE(desktop.messages.empty());
        // The checks below are for refusals only; they read messages[0], which this case does not
        // have.
        return;
    }
    ASSERT_THAT(desktop.captions(), ElementsAre(c.caption));
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::None);
    // A refusal leads the user to the tab where the missing choice is made and disables the manual
    // tab.
    EXPECT_EQ(model.SSTab1.selected(), tabAdvanced);
    EXPECT_FALSE(model.SSTab1.tab(tabManual).enabled);
}

// The names go into the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ManualStart,
                         ::testing::Values(StartCase{"OnlyRemove", false, false, true, "80",
                                                     "Kestrim Missing Image Option", false},
                                           StartCase{"NoQuality", true, true, false, "",
                                                     "Kestrim Compression Level", false},
                                           StartCase{"RemoveWithReplace", false, true, true, "80", "", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Each refused start lacks exactly one thing. The first has a quality but no replacement option;
// the second has the option back but no quality, so each message can be tied to its cause.
TEST_F(ManualProcessing, RefusalTextsAreTheStartsOwn) {
    openSite();
    model.advanced.setLowSrcChecked(false);
    model.advanced.setReplaceImageChecked(false);
    model.btnManualClick();
    model.advanced.setReplaceImageChecked(true);
    model.processing.qualityText.clear();
    model.btnManualClick();
    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[0].text, "Please Select an Image replacement option");
    EXPECT_EQ(desktop.messages[1].text, "Please Select a level of compression");

    // A start that passes shows the tab again, enabled.
    model.processing.qualityText = "80";
    model.btnManualClick();
    // The two refusals disabled the tab, so a start that succeeds has to enable it again, not just
    // select it.
    EXPECT_TRUE(model.SSTab1.tab(tabManual).enabled);
    EXPECT_EQ(model.SSTab1.selected(), tabManual);
}

TEST_F(ManualProcessing, OtherTakesTheAdvancedValueAndWholeNumbersOnly) {
    openSite();
    model.btnManualClick();
    ASSERT_EQ(previewQuality(), 80);

    // "Other" compresses nothing: its box takes tab 1's value and the focus.
    model.advanced.txtOther.text = "65";
    model.manual.rbcompressClick(otherOption);
    EXPECT_EQ(previewQuality(), 80);
    EXPECT_TRUE(model.manual.txtother2.enabled);
    EXPECT_EQ(model.manual.txtother2.text, "65");
    EXPECT_EQ(model.focus(), "txtother2");
    model.manual.rbcompressClick(otherOption); // now "65%"
    EXPECT_EQ(previewQuality(), 65);

    // "0" and "150" lie just outside or well beyond the range from 1 to 100, and "abc" is no
    // number. Each one must leave the last good preview at 65 in place, show one message and send
    // the focus back to the box.
    for (const char* typed : {"0", "abc", "", "150"}) {
        desktop.messages.clear();
        model.manual.txtother2Change(typed);
        model.manual.rbcompressClick(otherOption);
        EXPECT_EQ(previewQuality(), 65) << typed;
        ASSERT_THAT(desktop.captions(), ElementsAre("Kestrim Compression Level")) << typed;
        EXPECT_EQ(desktop.messages[0].text, "The compression factor must be a whole number from 1 to 100.");
        EXPECT_EQ(model.focus(), "txtother2");
    }
    // One digit is enough, and a refusal does not block the next valid value.
    model.manual.txtother2Change("5");
    model.manual.rbcompressClick(otherOption);
    EXPECT_EQ(previewQuality(), 5);
}

// A quality picked on the manual tab counts for one image only. Here the first photo is switched
// to option 0, and the next one must be back at option 2, the 60% of the advanced tab.
TEST_F(ManualProcessing, EachImageStartsAtTheAdvancedQualityAndShowsItChosen) {
    openSite();
    model.advanced.rbJpegClick(2); // 60%
    model.btnManualClick();
    EXPECT_EQ(model.manual.rbcompress.selected, 2);
    EXPECT_EQ(previewQuality(), 60);
    model.manual.rbcompressClick(0);
    model.manual.btnnextClick(); // the last photo
    EXPECT_EQ(model.manual.rbcompress.selected, 2);
    EXPECT_EQ(previewQuality(), 60);
}

// With next-generation formats chosen, the compressed view can show the file that a page would
// offer beside the JPEG, made for the JPEG on show; the JPEG stays what Save saves.
TEST_F(ManualProcessing, ThePreviewShowsTheFilesOfferedBesideTheJpeg) {
    // Replaces the fixture's photo before the site is opened. Which format comes out smaller
    // depends on the picture's content, so the checks below hold for this smooth picture and need
    // a new look if it changes.
    writeJpeg(host("site/images/photo.jpg"), {.width = 200, .height = 150, .quality = 95, .rgb = smoothPicture(200, 150)});
    openSite();
    // Both formats have to be chosen before the start, since the walk decides then whether the
    // preview options are shown.
    model.modernChoices = {.webp = true, .avif = true};
    model.btnManualClick();
    ManualTab& tab = model.manual;
    ASSERT_TRUE(tab.rbpreviewVisible);
    EXPECT_TRUE(tab.rbpreview[0].selected);
    EXPECT_TRUE(tab.rbpreview[1].enabled && tab.rbpreview[2].enabled);
    const std::string jpegSize = tab.lblnewsize.caption;
    // Taken while the JPEG at 80% is on show. The number stays fixed here, so it can be compared
    // with the captions after the view has moved to another format.
    const std::string jpegBytes = std::to_string(files.length(tab.previewTempPath()).value_or(0));

    // View 0 is the JPEG, 1 the WebP and 2 the AVIF. MatchesRegex has to match the whole caption,
    // so the brackets are escaped and the JPEG's size is part of the pattern.
    tab.rbpreviewClick(2);
    EXPECT_TRUE(tab.rbpreview[2].selected);
    EXPECT_THAT(tab.lblnextgen.caption, ::testing::MatchesRegex("AVIF file: [0-9]+ bytes, [0-9]+% of the JPEG \\(" +
                                                                jpegBytes + " bytes\\)"));
    ASSERT_NE(tab.Lead2.ImageHandle(), nullptr);
    EXPECT_EQ(tab.Lead2.ImageHandle()->width, 200);
    EXPECT_EQ(tab.lblnewwidth.caption, "Width : 200");
    EXPECT_NE(tab.lblnewsize.caption, jpegSize);
    tab.rbpreviewClick(1); // a WebP as alike as the JPEG at 80% is no smaller
    EXPECT_EQ(tab.lblnextgen.caption, "No WebP file is smaller than the JPEG: the page shows the JPEG alone.");
    // With no smaller WebP to offer, the view falls back to the JPEG, and the size shown is the
    // JPEG's again.
    EXPECT_EQ(tab.lblnewsize.caption, "Bytes : " + jpegBytes);
    // As alike as the JPEG at 50%: made again, and now smaller.
    tab.rbcompressClick(3);
    // Recompressing makes the offered files anew as well and keeps the chosen view, so the user
    // stays on WebP without another click.
    EXPECT_EQ(previewQuality(), 50);
    EXPECT_TRUE(tab.rbpreview[1].selected);
    EXPECT_THAT(tab.lblnextgen.caption, HasSubstr("WebP file: "));
    tab.rbpreviewClick(0);
    EXPECT_EQ(tab.lblnextgen.caption, "");

    // The view is back on the JPEG, yet Save writes all three files, as the page checked below
    // shows. The view decides what is shown, not what is saved.
    tab.btnSaveImageClick();
    while (tab.walking())
        tab.btnnextClick();
    // AVIF comes before WebP because a browser takes the first source it supports; the IMG inside
    // is the fallback for those that support neither.
    EXPECT_THAT(dir.read("site/SmallVersion/index.htm"),
                HasSubstr("<picture><source type=\"image/avif\" srcset=\"images/photoKS.avif\">"
                          "<source type=\"image/webp\" srcset=\"images/photoKS.webp\"><IMG SRC=\"images/photoKS.jpg\""));
}

TEST_F(ManualProcessing, WithoutNextGenerationFormatsThePreviewShowsTheJpegAlone) {
    openSite();
    model.modernChoices = {.webp = false, .avif = false};
    model.btnManualClick();
    EXPECT_FALSE(model.manual.rbpreviewVisible);
    // A click on a view that is not offered must change nothing, so the JPEG stays selected.
    model.manual.rbpreviewClick(2);
    EXPECT_TRUE(model.manual.rbpreview[0].selected);
    EXPECT_EQ(model.manual.lblnextgen.caption, "");
}

// A site of the given page with the given pictures, opened with every file over the mark.
class ManualWindow : public MainWindowFixture {
protected:
    // "outside" lies beside the site's directory, for images that a page reaches through "..".
    ManualWindow() {
        dir.makeDir("site/images");
        dir.makeDir("outside");
    }
    void openPage(const std::string& page) {
        dir.write("site/index.htm", page);
        desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
        model.load();
        // The scope is set after load(), which would take it from the settings, and before the
        // open, so that linked pages are read too.
        model.processing.whatToBust = CrawlScope::WholeSite;
        model.standard.markSizeChange("1");
        model.toolbarClick(1);
        desktop.messages.clear();
    }
    void photo(const std::string& relative, int quality = 95, int width = 200) {
        // The height is three quarters of the width in whole numbers: 200 gives 150 and 120 gives
        // 90.
        writeJpeg(dir.hostPath(relative), {.width = width, .height = width * 3 / 4, .quality = quality});
    }
};

TEST_F(ManualWindow, ALargerPreviewIsRefusedWithABoxAndSaveStaysOpen) {
    // The original is already at quality 20, so a preview made at 100 comes out larger than it.
    // Both buttons stay open after the refusal, so the user can try a lower quality or go on.
    photo("site/small.jpg", 20, 400);
    openPage("<IMG SRC=small.jpg>");
    model.btnManualClick();
    model.manual.txtother2Change("100");
    model.manual.rbcompressClick(otherOption);
    model.manual.btnSaveImageClick();
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Image Kept"));
    EXPECT_EQ(desktop.messages[0].text, messageFor(events::PreviewLarger{})->text);
    EXPECT_TRUE(model.manual.btnSaveImage.enabled);
    EXPECT_TRUE(model.manual.btnnext.enabled);
    EXPECT_FALSE(dir.exists("site/SmallVersion/smallKS.jpg"));
}

TEST_F(ManualWindow, WhatTheWalkCouldNotWriteIsListedAtItsEnd) {
    photo("site/photo.jpg");
    // With index.bak and index.bak.1 to index.bak.99 all taken, no backup name is left.
    // Overwriting needs a backup first, so the page is left alone and the failure is reported
    // after the walk's other messages.
    dir.write("site/index.bak", "taken");
    for (int n = 1; n <= 99; ++n)
        dir.write("site/index.bak." + std::to_string(n), "taken");
    openPage("<IMG SRC=photo.jpg>");
    model.advanced.setOverwriteHtmlChecked(true);
    model.btnManualClick();
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages.back().caption, "Kestrim Errors");
    EXPECT_EQ(desktop.messages.back().text,
              dir.hostPath("site/index.htm") + ": no backup could be made, so the page was not rewritten");
    EXPECT_EQ(desktop.messages.back().icon, MessageIcon::Exclamation);
}

TEST_F(ManualWindow, ARefusedOrBusyStartShowsItsBoxAndAnAutomaticRunEndsTheWalk) {
    photo("site/photo.jpg");
    openPage("<IMG SRC=photo.jpg>");
    // Compared after the refusal, to show that a refused start leaves nothing in the site, neither
    // a backup nor a lock file.
    const auto before = dir.tree("site");
    // "." is the index directory itself, which would put the output on top of the originals.
    model.advanced.saveDirChange(".");
    model.btnManualClick();
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Save Directory"));
    EXPECT_EQ(model.focus(), "txtsavedir");
    EXPECT_EQ(dir.tree("site"), before);

    model.advanced.saveDirChange("SmallVersion");
    desktop.messages.clear();
    {
        // Stands for another run on the same site. The lock is released at the end of the block,
        // which the next start depends on.
        std::unique_ptr<platform::RunLock> other;
        ASSERT_EQ(platform::RunLock::take(model.site.indexDir, other), platform::RunLock::Outcome::Taken);
        model.btnManualClick();
        EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Site Busy"));
        EXPECT_FALSE(model.manual.walking());
    }
    // A walk holds the lock until it ends: an automatic run meanwhile ends the walk first.
    model.btnManualClick();
    ASSERT_TRUE(model.manual.walking());
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_FALSE(model.manual.walking());
}

TEST_F(ManualWindow, ASaveDirectoryTypedDuringTheWalkIsNotWrittenTo) {
    photo("site/photo.jpg");
    openPage("<IMG SRC=photo.jpg>");
    model.btnManualClick();
    // The walk keeps the directory it was started with. "." would be refused at a start, but typed
    // now it stays in the box without moving any output.
    model.advanced.saveDirChange(".");
    model.manual.btnSaveImageClick();
    model.manual.btnnextClick();
    EXPECT_TRUE(dir.exists("site/SmallVersion/photoKS.jpg"));
    EXPECT_TRUE(dir.exists("site/SmallVersion/index.htm"));
    EXPECT_FALSE(dir.exists("site/photoKS.jpg"));
    EXPECT_EQ(model.advanced.txtsavedir.text, ".");
    EXPECT_THAT(desktop.messages.back().text, ::testing::Not(HasSubstr(" 0 Kb.")));
}

TEST_F(ManualWindow, AnImageOutsideTheIndexDirectoryIsShownAsSuchAndNamedInTheReport) {
    photo("outside/far.jpg");
    openPage("<IMG SRC=\"../outside/far.jpg\">");
    model.btnManualClick();
    ASSERT_EQ(model.manual.lbloriginal.tag, dir.path("outside/far.jpg"));
    // Saving an image from outside the index directory is refused with a message and closes Save,
    // but the walk goes on. The messages are not cleared in between, so the final list holds this
    // one before the two of the ending.
    model.manual.btnSaveImageClick();
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Filepath Error"));
    EXPECT_FALSE(model.manual.btnSaveImage.enabled);
    model.manual.btnnextClick();
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim Filepath Error", "Kestrim No Images Left",
                                                "Kestrim Site Busted!"));
    EXPECT_THAT(desktop.messages.back().text, HasSubstr(dir.hostPath("outside/far.jpg") + ", \n"));
}

TEST_F(ManualWindow, NoImageToShowEndsTheWalkAtOnce) {
    // A transparent GIF is passed over, so the start runs straight through to the end and shows
    // the same two messages as a full walk. The image is still copied unchanged, and the manual
    // tab never appears.
    writeGif(dir.hostPath("site/trans.gif"), transparentGif());
    openPage("<IMG SRC=trans.gif>");
    model.btnManualClick();
    EXPECT_FALSE(model.manual.walking());
    EXPECT_THAT(desktop.captions(), ElementsAre("Kestrim No Images Left", "Kestrim Site Busted!"));
    EXPECT_EQ(dir.read("site/SmallVersion/trans.gif"), dir.read("site/trans.gif"));
    EXPECT_FALSE(model.SSTab1.tab(tabManual).visible);
}

// The walk's output is complete once it ends, at its last image or before: then its index page
// opens from the button.
TEST_F(ManualWindow, ViewSlimmedSiteOpensTheWalksIndexPageOnceTheWalkEnds) {
    photo("site/photo.jpg");
    photo("site/other.jpg");
    openPage("<IMG SRC=photo.jpg><IMG SRC=other.jpg>");
    model.btnManualClick();
    ASSERT_TRUE(model.manual.walking());
    // While the walk runs its output is unfinished, so the button is closed.
    EXPECT_FALSE(model.btnViewSite.enabled);
    while (model.manual.walking())
        model.manual.btnnextClick();
    ASSERT_TRUE(model.btnViewSite.enabled);
    model.btnViewSiteClick();
    EXPECT_EQ(desktop.filesOpened, std::vector<std::string>{dir.hostPath("site/SmallVersion/index.htm")});

    // A second walk in the same model closes the button again, and clearing the site counts as an
    // end of the walk like any other.
    openPage("<IMG SRC=photo.jpg><IMG SRC=other.jpg>");
    model.btnManualClick();
    EXPECT_FALSE(model.btnViewSite.enabled);
    model.clearClick();
    EXPECT_TRUE(model.btnViewSite.enabled);
}

TEST_F(ManualWindow, ClearingTheSiteEndsTheWalk) {
    photo("site/photo.jpg");
    openPage("<IMG SRC=photo.jpg>");
    model.btnManualClick();
    // The path is kept in a string of its own, because it is needed after the clear has ended the
    // walk.
    const std::string preview = model.manual.previewTempPath();
    ASSERT_TRUE(std::filesystem::exists(platform::toHostPath(preview)));
    model.clearClick();
    EXPECT_FALSE(model.manual.walking());
    EXPECT_FALSE(std::filesystem::exists(platform::toHostPath(preview)));
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
    // Next and Save must do nothing once the walk is over. The empty message list covers the clear
    // as well, which ends the walk without a report.
    model.manual.btnnextClick();
    model.manual.btnSaveImageClick();
    EXPECT_TRUE(desktop.messages.empty());
}

// The ways to leave a walk that still has images to show.
enum class Leave { Exit, Open, Clear, AutoRunElsewhere, StartAgain };

struct LeaveCase {
    const char* name;
    Leave leave;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class WalkLeftEarly : public ManualWindow, public ::testing::WithParamInterface<LeaveCase> {};

// One photo is saved and the walk is then left. Whatever ended it, the save directory must hold a
// site that works by itself: the index page names the new photo, the untouched images and the
// subpage are copied as they were, and no link is broken.
TEST_P(WalkLeftEarly, LeavesACompleteSite) {
    photo("site/images/photo.jpg");
    photo("site/images/banner.jpg", 95, 120);
    photo("site/images/other.jpg", 95, 160);
    dir.write("site/sub/page.htm", "<IMG SRC=\"../images/other.jpg\"><A HREF=\"../index.htm\">home</A>");
    openPage("<IMG SRC=\"images/photo.jpg\"><IMG SRC=\"images/banner.jpg\"><A HREF=\"sub/page.htm\">sub</A>");
    model.btnManualClick();
    model.manual.btnSaveImageClick();
    const Leave leave = GetParam().leave;
    switch (leave) {
    case Leave::Exit:
        model.toolbarClick(4);
        break;
    case Leave::Open:
        desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
        model.toolbarClick(1);
        break;
    case Leave::Clear:
        model.clearClick();
        break;
    case Leave::AutoRunElsewhere:
        // A directory of its own for the automatic run, so that SmallVersion holds only what the
        // walk wrote.
        model.advanced.saveDirChange("Elsewhere");
        ASSERT_TRUE(model.btnKestrimClick());
        EXPECT_THAT(brokenReferences(dir, "site/Elsewhere"), IsEmpty());
        break;
    case Leave::StartAgain:
        model.btnManualClick();
        break;
    }
    // Only a second start leaves a walk running, the new one, and with it the lock. The first
    // walk's output must be complete all the same.
    EXPECT_EQ(model.manual.walking(), leave == Leave::StartAgain);
    EXPECT_EQ(dir.exists(std::string("site/") + platform::runLockName), leave == Leave::StartAgain);
    EXPECT_THAT(brokenReferences(dir, "site/SmallVersion"), IsEmpty());
    const auto out = dir.tree("site/SmallVersion");
    // These are ASSERTs because at() throws for a file that is not there.
    ASSERT_EQ(out.count("index.htm"), 1u);
    ASSERT_EQ(out.count("sub/page.htm"), 1u);
    EXPECT_THAT(out.at("index.htm"), HasSubstr("SRC=\"images/photoKS.jpg\""));
    EXPECT_THAT(out.at("index.htm"), HasSubstr("<IMG SRC=\"images/banner.jpg\">"));
    EXPECT_EQ(out.at("sub/page.htm"), dir.read("site/sub/page.htm"));
    for (const char* same : {"images/banner.jpg", "images/other.jpg"})
        EXPECT_EQ(out.at(same), dir.read(std::string("site/") + same)) << same;
    // The saved copy took the place of the original, so the original must not be in the output
    // too.
    EXPECT_EQ(out.count("images/photo.jpg"), 0u);
}

// Each value of Leave has one case here. The switch has no default, so a new value needs both a
// branch and a case.
INSTANTIATE_TEST_SUITE_P(Cases, WalkLeftEarly,
                         ::testing::Values(LeaveCase{"Exit", Leave::Exit}, LeaveCase{"Open", Leave::Open},
                                           LeaveCase{"Clear", Leave::Clear},
                                           LeaveCase{"AutoRunElsewhere", Leave::AutoRunElsewhere},
                                           LeaveCase{"StartAgain", Leave::StartAgain}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace kestrim::test

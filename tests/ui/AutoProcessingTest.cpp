/*
 * Runs the whole compression of a small site through the window model, on a scripted desktop, and
 * checks the files and boxes it leaves. A typical test opens the fixture's site, sets options on
 * model.advanced, presses btnKestrimClick and compares directory trees with `originals`, the bytes
 * the site started with. The click returns false for a refused start and true for a run that went
 * ahead, even one that ended with errors. Boxes shown by the opening stay in desktop.messages, so
 * a test that picks boxes by index either clears them first or allows for them.
 */
#include "tests/ui/SiteFixture.h"

#include "core/Text.h"
#include "platform/HostPath.h"
#include "platform/RunLock.h"
#include "rewrite/Backups.h"
#include "rewrite/SaveDirCheck.h"
#include "tests/support/GermanNumbers.h"
#include "ui/SiteReport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string kb(const std::string& bytes) {
    return std::to_string(roundHalfEven(static_cast<double>(bytes.size()) / 1024.0));
}

class AutoProcessing : public AutoSiteFixture {
protected:
    // The original page text with its first `from` replaced by `to`, then `writes` line ends.
    std::string edited(const std::string& page, std::vector<std::pair<std::string, std::string>> edits,
                       int writes) {
        std::string text = originals.at(page);
        // The edits apply one after another to the same text, so a later `from` is also looked for
        // in what earlier edits put in. Each `from` must be there: otherwise find gives npos and
        // replace throws std::out_of_range, which fails the test.
        for (const auto& [from, to] : edits)
            text.replace(text.find(from), from.size(), to);
        // The run leaves extra line ends at the end of a page it rewrites. With both passes on,
        // the default test expects 2 on index.htm, where one tag changes, and 4 on sub/page.htm,
        // where two do.
        for (int i = 0; i < writes; ++i)
            text += "\r\n";
        return text;
    }
    std::string altKb(const std::string& image) { return kb(originals.at(image)); }
};

TEST_F(AutoProcessing, DefaultOptionsWriteTheWholeSaveTree) {
    openSite();
    EXPECT_THAT(captions(), ElementsAre("Image Does not exist"));
    ASSERT_TRUE(model.window.btnKestrim.enabled);
    ASSERT_TRUE(model.btnKestrimClick());

    const auto out = tree("site/SmallVersion");
    // The ALT text names the converted file but gives the size of the original picture, which is
    // why altKb reads `originals` and not the output tree.
    const std::string photoTag = "<IMG SRC=\"images/photoKS.jpg\" LOWSRC=\"images/photoLS.jpg\" BORDER=0 HEIGHT=150 "
                                 "WIDTH=200 ALT=\"photoKS.jpg " + altKb("images/photo.jpg") + "k\">";
    EXPECT_EQ(out.at("index.htm"), edited("index.htm", {{"<IMG SRC=\"images/photo.jpg\" BORDER=0>", photoTag}}, 2));
    // The same picture gets a path relative to the page, here with "../". In the second tag the
    // HEIGHT=1 that the page already has is kept and just the WIDTH is added; the new SRC stays
    // unquoted like the old one, while LOWSRC is quoted.
    EXPECT_EQ(out.at("sub/page.htm"),
              edited("sub/page.htm",
                     {{"<IMG SRC=\"../images/photo.jpg\">",
                       "<IMG SRC=\"../images/photoKS.jpg\" LOWSRC=\"../images/photoLS.jpg\" HEIGHT=150 WIDTH=200 "
                       "ALT=\"photoKS.jpg " + altKb("images/photo.jpg") + "k\">"},
                      {"<IMG SRC=local.jpg HEIGHT=1>",
                       "<IMG SRC=localKS.jpg LOWSRC=\"localLS.jpg\" HEIGHT=1 WIDTH=160 ALT=\"localKS.jpg " +
                           altKb("sub/local.jpg") + "k\">"}},
                     4));

    // Converted files at their qualities; everything else copied unchanged.
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 80);
    // The low-resolution copy is made at half the chosen factor: 80 by default, so 40. The KS copy
    // beside it stays at 80.
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoLS.jpg")).estimatedQuality, 40);
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/sub/localKS.jpg")).estimatedQuality, 80);
    EXPECT_EQ(readJpegFacts(host("site/SmallVersion/sub/localLS.jpg")).estimatedQuality, 40);
    for (const char* same : {"images/trans.gif", "images/anim.gif", "images/map.gif", "images/frame.gif", "Clock.class",
                             "images/photo.jpg", "sub/local.jpg"})
        EXPECT_EQ(out.at(same), originals.at(same)) << same;
    // The 14 files are the two pages, the four converted pictures, the seven files compared above
    // and the mark that names the site this output belongs to.
    EXPECT_EQ(out.size(), 14u);
    EXPECT_EQ(out.count(outputMarkName), 1u);
    EXPECT_FALSE(dir.exists("outside/SmallVersion"));

    // The original site is untouched but for its backups.
    auto site = tree("site");
    // The save directory lies inside the site, so this tree holds the output as well. The checks
    // therefore go by name instead of comparing the whole map with `originals`.
    EXPECT_EQ(site.at("index.bak"), originals.at("index.htm"));
    EXPECT_EQ(site.at("sub/page.bak"), originals.at("sub/page.htm"));
    for (const auto& [name, bytes] : originals)
        EXPECT_EQ(site.at(name), bytes) << name;

    // One box for the Filepath Errors of both passes, in a row.
    EXPECT_THAT(captions(), ElementsAre("Image Does not exist", "Kestrim Filepath Error", "Kestrim Site Busted!"));
    const std::string outside = "The image far.jpg is not in a subdirectory of the current HTML directory."
                                "  Kestrim cannot bust this image.  You may wish to alter the location of "
                                "this image and rebust this project, or compress this image manually with "
                                "a third party graphics product.";
    // Box 0 is the one from the opening. The low-resolution pass and the replacement pass each
    // complain about far.jpg, and the two texts are joined by a line end into a single box.
    EXPECT_EQ(desktop.messages[1].text, outside + "\n" + outside);
}

TEST_F(AutoProcessing, ReportCountsTheOutputSiteAndNamesOutsideImagesOnce) {
    openSite();
    model.btnKestrimClick();
    const auto out = tree("site/SmallVersion");
    std::int64_t total = 0;
    // photoKS.jpg and photoLS.jpg stand here twice on purpose: both pages show the picture, and
    // the report adds its size once for each page. Dropping the repeats would make the expected
    // total too small.
    for (const char* file : {"images/photoKS.jpg", "images/photoLS.jpg", "images/trans.gif", "images/anim.gif",
                             "images/map.gif", "Clock.class", "images/frame.gif", "images/photoKS.jpg",
                             "images/photoLS.jpg", "sub/localKS.jpg", "sub/localLS.jpg", "sub/page.htm", "index.htm"})
        total += static_cast<std::int64_t>(out.at(file).size());
    const std::string& report = desktop.messages.back().text;
    // far.jpg is listed once here, although both passes met it and the Filepath Error box names it
    // twice.
    EXPECT_EQ(report, "Your Site has been compressed.  All Images have had Height, Width and Alt attributes added.\n"
                      "The total size of your site in compressed form is " +
                          std::to_string(roundHalfEven(static_cast<double>(total) / 1024.0)) +
                          " Kb.\n\nHowever, some files could not be busted, because they are not in a subdirectory "
                          "of the directory where the index html file lives.  They are: \n\n" +
                          host("outside/far.jpg") + ", \n");
    // The site state's tables and the list stay as the opening left them.
    EXPECT_EQ(model.window.lstImages.lines.size(), 9u);
}

// One way of running with a single option checked. `name` becomes the last part of the test's
// name, so it must be unique and hold just letters, digits and underscores, as GoogleTest demands;
// qualityOption is the number handed to rbJpegClick.
struct SingleOption {
    const char* name;
    bool lowsrc, replace, remove;
    int qualityOption;
};

class AutoProcessingOption : public AutoProcessing, public ::testing::WithParamInterface<SingleOption> {};

TEST_P(AutoProcessingOption, RunsOnlyWhatIsChecked) {
    const SingleOption& c = GetParam();
    openSite();
    model.advanced.setRemoveImagesChecked(c.remove);
    model.advanced.setLowSrcChecked(c.lowsrc);
    model.advanced.setReplaceImageChecked(c.replace);
    model.advanced.rbJpegClick(c.qualityOption);
    ASSERT_TRUE(model.btnKestrimClick());
    const auto out = tree("site/SmallVersion");
    // A run that removes the pictures ends without the compression report, so the comparison must
    // come out false for it and true for the other two cases.
    EXPECT_EQ(captions().back() == "Kestrim Site Busted!", !c.remove);
    if (c.lowsrc) {
        // Without the replacement pass SRC still names the original and no ALT is added, but
        // HEIGHT and WIDTH are. The factor of 50 is halved to 25 for the copy.
        EXPECT_NE(out.at("index.htm").find("<IMG SRC=\"images/photo.jpg\" LOWSRC=\"images/photoLS.jpg\" BORDER=0 "
                                           "HEIGHT=150 WIDTH=200>"),
                  std::string::npos);
        EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoLS.jpg")).estimatedQuality, 25);
        EXPECT_EQ(out.at("images/photo.jpg"), originals.at("images/photo.jpg"));
        EXPECT_EQ(out.count("images/photoKS.jpg"), 0u);
    }
    if (c.replace) {
        // The KS copy is made at 80 although this case chooses 60: the chosen factor goes into the
        // low-resolution copy alone.
        EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 80);
        EXPECT_EQ(out.count("images/photoLS.jpg"), 0u);
        // With the replacement pass on its own, no page of the output refers to photo.jpg any more
        // and it is not copied. In the default run, where the low-resolution pass works too, the
        // original is in the output.
        EXPECT_EQ(out.count("images/photo.jpg"), 0u);
    }
    // Removal takes out the IMG and APPLET tags, but a link must stay usable, so the address of
    // the linked page serves as its text.
    if (c.remove) {
        const std::string& index = out.at("index.htm");
        EXPECT_EQ(index.find("<IMG SRC"), std::string::npos);
        EXPECT_EQ(index.find("<APPLET"), std::string::npos);
        EXPECT_NE(index.find("<A HREF=sub/page.htm>sub/page.htm</A><BR>\n"), std::string::npos);
        EXPECT_EQ(out.count("images/photo.jpg"), 0u);
    }
}

// Option 3 stands for 50 and option 2 for 60. The Remove case makes no pictures, so its option has
// no effect on what is checked.
INSTANTIATE_TEST_SUITE_P(Options, AutoProcessingOption,
                         ::testing::Values(SingleOption{"LowSrcAt50", true, false, false, 3},
                                           SingleOption{"ReplaceAt60", false, true, false, 2},
                                           SingleOption{"Remove", false, false, true, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Each start is refused for a different reason, and one setting is put right before the next so
// that the following check is reached. The backups are already made by then, while the save
// directory must not be.
TEST_F(AutoProcessing, StartChecksStopTheRunAfterTheBackups) {
    openSite();
    desktop.messages.clear();

    model.advanced.setLowSrcChecked(false);
    model.advanced.setReplaceImageChecked(false);
    EXPECT_FALSE(model.btnKestrimClick());
    // Checking one of the options again gets the next start past the replacement check and on to
    // the empty save directory.
    model.advanced.setReplaceImageChecked(true);
    model.advanced.saveDirChange("");
    EXPECT_FALSE(model.btnKestrimClick());
    EXPECT_EQ(model.focus(), "txtsavedir");
    model.advanced.saveDirChange("E:\\small");
    EXPECT_FALSE(model.btnKestrimClick());

    EXPECT_THAT(captions(), ElementsAre("Kestrim Image Replacement", "Kestrim Save Directory",
                                        "Kestrim Invalid Save Drive"));
    EXPECT_EQ(desktop.messages[0].text, "Please Select an Image Replacement Option");
    EXPECT_EQ(desktop.messages[1].text, "Please enter a directory to save the altered HTML in");
    EXPECT_EQ(desktop.messages[2].text, "The drive you have entered does not exist, or is not capable of saving and "
                                        "entire site onto it.");
    EXPECT_EQ(desktop.messages[2].icon, MessageIcon::Exclamation);
    // None of the three starts went ahead, yet the backup is there. A refusal for a busy site or
    // an unsuitable save directory, tested further down, comes earlier and leaves no backup.
    EXPECT_TRUE(dir.exists("site/index.bak"));
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_FALSE(desktop.waitCursor);
}

// The texts cover each way to miss the range: no number, 0 just below it, 150 above it, nothing at
// all, a fraction that lies inside it, and a negative number. The accepted 100 at the end is the
// upper bound itself.
TEST_F(AutoProcessing, OtherTakesWholeNumbersFrom1To100Only) {
    openSite();
    for (const char* text : {"abc", "0", "150", "", "7.5", "-5"}) {
        desktop.messages.clear();
        model.advanced.rbJpegClick(MainWindowModel::otherOption);
        model.advanced.txtOtherChange(text);
        EXPECT_FALSE(model.btnKestrimClick()) << text;
        EXPECT_THAT(captions(), ElementsAre("Kestrim Compression Level")) << text;
        EXPECT_EQ(desktop.messages[0].text, "The compression factor must be a whole number from 1 to 100.");
        EXPECT_EQ(model.focus(), "txtOther");
        EXPECT_FALSE(dir.exists("site/SmallVersion")) << text;
    }
    // The "Other" option is still chosen from the last round of the loop, so changing the text is
    // enough to get the run through.
    model.advanced.txtOtherChange("100");
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_TRUE(dir.exists("site/SmallVersion"));
}

// Only the low-resolution pass uses the chosen factor: a run without it never reads "Other".
TEST_F(AutoProcessing, OtherIsCheckedOnlyByARunThatUsesIt) {
    // lowsrc is false in all three cases. The trace shows the flags as digits in this order, so
    // the first case reads "010".
    struct Case {
        bool lowsrc, replace, remove;
    } const cases[] = {{false, true, false}, {false, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lowsrc) + std::to_string(c.replace) + std::to_string(c.remove));
        // The scripted dialog uses up an answer each time it is asked and treats an empty script
        // as a cancel, so every round brings its own answer for opening the site again.
        desktop.openFileAnswers.push_back(host("site/index.htm"));
        openSite();
        model.advanced.rbJpegClick(MainWindowModel::otherOption);
        // The previous test shows a run with the low-resolution pass refusing this text, so a run
        // that goes through here cannot have checked it.
        model.advanced.txtOtherChange("abc");
        model.advanced.setLowSrcChecked(c.lowsrc);
        model.advanced.setRemoveImagesChecked(c.remove);
        model.advanced.setReplaceImageChecked(c.replace);
        desktop.messages.clear();
        EXPECT_TRUE(model.btnKestrimClick());
        for (const auto& caption : captions())
            EXPECT_NE(caption, "Kestrim Compression Level");
    }
}

// The user's marks in the list are what the run converts; a new listing sets them again.
TEST_F(AutoProcessing, TheRunConvertsTheLinesTheUserLeftMarked) {
    // Builds the complete selection in the order of the list's lines, as the list box would report
    // it: true for the files named, false for every other line. It must be called again after a
    // new listing, since the position in the vector is what ties a mark to a file.
    const auto marked = [&](std::initializer_list<const char*> files) {
        std::vector<bool> marks;
        for (const SharedText& line : model.window.lstImages.lines)
            marks.push_back(std::any_of(files.begin(), files.end(),
                                        [&](const char* file) { return line.str() == host(file); }));
        return marks;
    };
    model.load();
    model.site().whatToBust = "All";
    // No file of the site reaches 1000 Kb, so the opening marks nothing, says so in a second box
    // and leaves the button disabled. The size has to be set before toolbarClick, which makes the
    // listing.
    model.standard.markSizeChange("1000");
    model.toolbarClick(1);
    EXPECT_THAT(captions(), ElementsAre("Image Does not exist", "No Images to Bust."));
    EXPECT_FALSE(model.window.btnKestrim.enabled);

    // Marking a line by hand is what enables the button again; the mark size is still 1000.
    model.standard.lstImagesSelectionChange(marked({"site/sub/local.jpg"}));
    ASSERT_TRUE(model.window.btnKestrim.enabled);
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_TRUE(dir.exists("site/SmallVersion/sub/localKS.jpg"));
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/photoKS.jpg"));

    model.standard.lstImagesSelectionChange(marked({"site/images/photo.jpg"}));
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_TRUE(dir.exists("site/SmallVersion/images/photoKS.jpg"));
    // The second run marks photo.jpg instead of local.jpg. Its pages must follow the new marks
    // alone: the tag for local.jpg is back in its original form, although the first run had
    // converted that picture.
    const auto out = tree("site/SmallVersion");
    EXPECT_NE(out.at("sub/page.htm").find("SRC=\"../images/photoKS.jpg\""), std::string::npos);
    EXPECT_NE(out.at("sub/page.htm").find("<IMG SRC=local.jpg HEIGHT=1>"), std::string::npos);

    // Typing the size and leaving the box are two events. After both, the size marks every line
    // afresh and the choices made by hand are gone.
    model.standard.markSizeChange("1");
    model.standard.markSizeLostFocus();
    const ListBox& list = model.window.lstImages;
    EXPECT_EQ(list.selected, std::vector<bool>(list.lines.size(), true)); // every file is over 1 Kb
    // A mark is held in two places, the list and the resource table. itemData gives the table
    // index for a line, as the two need not have the same order, and both marks must agree.
    for (std::size_t line = 0; line < list.lines.size(); ++line)
        EXPECT_EQ(model.site().resourceTable[list.itemData[line]].selected, list.selected[line]) << line;
}

TEST_F(AutoProcessing, NoCompressionChosenIsRefused) {
    openSite();
    // The flag is cleared directly in the site state. The refusal has the same caption as a bad
    // "Other" factor but another text, so the text is checked too.
    model.site().compressionChosen = false;
    desktop.messages.clear();
    EXPECT_FALSE(model.btnKestrimClick());
    EXPECT_THAT(captions(), ElementsAre("Kestrim Compression Level"));
    EXPECT_EQ(desktop.messages[0].text, "Please choose a level of compression");
}

// In this mode the site is its own output: pages are rewritten where they are, converted pictures
// are put beside the originals and no save directory is made. The pictures themselves are never
// overwritten, and nothing is written in the folder outside the site.
TEST_F(AutoProcessing, OverwriteModeRewritesPagesInPlaceAfterTheirBackups) {
    openSite();
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    const auto site = tree("site");
    EXPECT_EQ(site.at("index.bak"), originals.at("index.htm"));
    EXPECT_NE(site.at("index.htm").find("<IMG SRC=\"images/photoKS.jpg\" LOWSRC=\"images/photoLS.jpg\""),
              std::string::npos);
    EXPECT_NE(site.at("sub/page.htm").find("SRC=localKS.jpg LOWSRC=\"localLS.jpg\""), std::string::npos);
    EXPECT_TRUE(site.count("images/photoKS.jpg") && site.count("sub/localLS.jpg"));
    EXPECT_EQ(site.at("images/photo.jpg"), originals.at("images/photo.jpg"));
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_FALSE(dir.exists("outside/far.bak"));
    EXPECT_FALSE(dir.exists("outside/farKS.jpg"));
}

// Traced for index.htm: the first run copies the original to index.bak and rewrites the page. The
// second finds index.bak taken and puts the page as the first run left it into index.bak.1. An
// existing backup must never be overwritten, or the author's page would be lost.
TEST_F(AutoProcessing, OverwritingTwiceKeepsTheOriginalPagesInBackups) {
    openSite();
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    const std::string firstRun = dir.read("site/index.htm");
    ASSERT_NE(firstRun, originals.at("index.htm"));
    ASSERT_TRUE(model.btnKestrimClick());
    model.advanced.setLowSrcChecked(false);
    model.advanced.setReplaceImageChecked(false);
    EXPECT_FALSE(model.btnKestrimClick()); // a refused start backs up too

    EXPECT_EQ(dir.read("site/index.bak"), originals.at("index.htm"));
    EXPECT_EQ(dir.read("site/sub/page.bak"), originals.at("sub/page.htm"));
    EXPECT_EQ(dir.read("site/index.bak.1"), firstRun);
}

TEST_F(AutoProcessing, OverwriteModeLeavesAPageWithoutBackupAsItIsAndSaysSo) {
    for (const bool removal : {false, true}) {
        SCOPED_TRACE(removal ? "removal" : "conversion");
        dir.write("site/sub/page.htm", originals.at("sub/page.htm"));
        // With page.bak and every numbered name up to maxNumberedBackups taken, no name is left
        // for a backup of this page. A page without a backup must not be rewritten, since this
        // mode would destroy its one copy.
        dir.write("site/sub/page.bak", "taken");
        for (int n = 1; n <= maxNumberedBackups; ++n)
            dir.write("site/sub/page.bak." + std::to_string(n), "taken");
        desktop.openFileAnswers.push_back(host("site/index.htm"));
        openSite();
        model.advanced.setOverwriteHtmlChecked(true);
        model.advanced.setRemoveImagesChecked(removal);
        desktop.messages.clear();
        ASSERT_TRUE(model.btnKestrimClick());

        EXPECT_EQ(dir.read("site/sub/page.htm"), originals.at("sub/page.htm"));
        // One page without a backup does not stop the run: the other page is backed up and
        // rewritten as usual, and the problem is told in a last box. This holds for removal as
        // well as conversion.
        EXPECT_NE(dir.read("site/index.htm"), originals.at("index.htm"));
        EXPECT_EQ(dir.read("site/index.bak"), originals.at("index.htm"));
        ASSERT_FALSE(desktop.messages.empty());
        EXPECT_EQ(desktop.messages.back().caption, "Kestrim Errors");
        EXPECT_EQ(desktop.messages.back().text,
                  host("site/sub/page.htm") + ": no backup could be made, so the page was not rewritten");
        // The next round needs index.htm as it was at first; otherwise the check that the page was
        // rewritten would pass on the text left by this round.
        dir.write("site/index.htm", originals.at("index.htm"));
    }
}

TEST_F(AutoProcessing, ASecondRunOnTheSiteStopsWhileTheFirstWorks) {
    openSite();
    desktop.messages.clear();
    {
        // The test takes the site's lock itself to play the part of another run. The unique_ptr
        // owns the lock, so the end of the block gives it back and lets the next click through.
        std::unique_ptr<platform::RunLock> first;
        ASSERT_EQ(platform::RunLock::take(model.site().indexDir, first), platform::RunLock::Outcome::Taken);
        EXPECT_FALSE(model.btnKestrimClick());
        EXPECT_THAT(captions(), ElementsAre("Kestrim Site Busy"));
        EXPECT_EQ(desktop.messages[0].text, "Another Kestrim run is working on this site.\n"
                                            "Please wait until it has finished, then start again.");
        auto site = tree("site");
        // Erasing the entry proves that the refused start left the other run's lock file alone,
        // and takes it out of the map so that the rest can equal `originals` exactly. Not even
        // backups may appear, as they would change the site under the running one.
        EXPECT_EQ(site.erase(platform::runLockName), 1u); // the first run's
        EXPECT_TRUE(site == originals);
        EXPECT_FALSE(model.busy());
    }
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));
}

// A killed run leaves its lock files, each with the record of the temporary files it made below
// its folder (the site's directory, and a save directory outside it).
// Two sites slimmed into one save directory: the second is refused while the first writes there,
// and afterwards too, as the directory's mark names the first.
TEST_F(AutoProcessing, OneSaveDirectoryTakesTheOutputOfOneSite) {
    // The second site has the same file names as the first, so its output would overwrite the
    // first one's file by file if it were let into the same directory.
    std::filesystem::copy(dir.hostPath("site"), dir.hostPath("second"), std::filesystem::copy_options::recursive);
    dir.write("second/index.htm", originals.at("index.htm") + "<P>The second site</P>\n");
    openSite();
    model.advanced.saveDirChange(dir.hostPath("out"));
    {
        std::unique_ptr<platform::RunLock> running; // a run of another site, writing into out
        // The lock is a file inside the directory it covers, so the directory is made first. Here
        // the save directory is locked and not the site, which leads to a different box from the
        // one for a busy site.
        dir.makeDir("out");
        ASSERT_EQ(platform::RunLock::take(dir.path("out"), running), platform::RunLock::Outcome::Taken);
        desktop.messages.clear();
        EXPECT_FALSE(model.btnKestrimClick());
        ASSERT_THAT(captions(), ElementsAre("Kestrim Save Directory Busy"));
        EXPECT_EQ(desktop.messages[0].text, "Another Kestrim run is writing into this save directory.\n"
                                            "Please wait until it has finished, then start again.");
        // The lock is the sole entry: the refused start wrote neither pages nor its mark into the
        // directory.
        EXPECT_THAT(tree("out"), ElementsAre(::testing::Key(platform::runLockName)));
        EXPECT_FALSE(model.busy());
    }
    // The same save directory is accepted as soon as the other lock is gone. This run leaves the
    // mark that the second site is refused for below.
    ASSERT_TRUE(model.btnKestrimClick());
    const auto firstOutput = tree("out");
    EXPECT_EQ(firstOutput.count(outputMarkName), 1u);

    desktop.openFileAnswers.push_back(dir.hostPath("second/index.htm"));
    model.toolbarClick(1);
    // Makes sure that the second site is the open one; with the first still open the directory
    // would be accepted as its own earlier output.
    ASSERT_EQ(model.site().indexFile, dir.path("second/index.htm"));
    model.advanced.saveDirChange(dir.hostPath("out"));
    desktop.messages.clear();
    EXPECT_FALSE(model.btnKestrimClick());
    ASSERT_THAT(captions(), ElementsAre("Kestrim Save Directory"));
    EXPECT_THAT(desktop.messages[0].text, HasSubstr("holds the output of another site."));
    EXPECT_EQ(tree("out"), firstOutput);
}

// A lock file lists one temporary file a line, as a path below the lock's own folder with "/". The
// run deletes what the records list and nothing that merely looks alike: one of the two files that
// must survive even has the same name as a recorded one, but lies in another folder.
TEST_F(AutoProcessing, TemporaryFilesOfAKilledRunAreTakenAway) {
    const std::string page = ".kestrim-0123456789ab.tmp", picture = ".kestrim-ba9876543210.tmp";
    dir.write("site/" + page, "half a page");
    dir.write("site/SmallVersion/images/" + picture, "half a picture");
    dir.write(std::string("site/") + platform::runLockName, page + "\nSmallVersion/images/" + picture + "\n");
    dir.write("out/" + page, "half a page");
    dir.write(std::string("out/") + platform::runLockName, page + "\n");
    dir.write("site/draft.kestrim-2024.tmp", "the author's own");
    dir.write("site/sub/" + page, "named like one, but not in the record");
    openSite();
    // The save directory is now "out", yet the half picture under SmallVersion must go too,
    // because the record in the site's lock names it. The lock files left behind do not stop the
    // run, unlike a lock that a RunLock object still holds.
    model.advanced.saveDirChange(dir.hostPath("out"));
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_FALSE(dir.exists("site/" + page));
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/" + picture));
    EXPECT_FALSE(dir.exists("out/" + page));
    EXPECT_TRUE(dir.exists("site/draft.kestrim-2024.tmp"));
    EXPECT_TRUE(dir.exists("site/sub/" + page));
    EXPECT_FALSE(dir.exists(std::string("out/") + platform::runLockName));
}

TEST_F(AutoProcessing, WhatCouldNotBeWrittenIsListedAfterTheReport) {
    // Two obstacles are set up at once. The file named SmallVersion makes the first run fail to
    // create its save directory; the directory named page.htm makes one page fail in the second
    // run, which writes into "out".
    dir.write("site/SmallVersion", "a file where the save directory should be");
    dir.makeDir("out/sub/page.htm"); // a directory where an output page should be
    // A picture cut off after 4000 bytes: it starts like a JPEG, but its data ends too early to be
    // read in full.
    dir.write("site/images/broken.jpg", makeJpeg({.width = 400, .height = 300, .quality = 95}).substr(0, 4000));
    std::string index = originals.at("index.htm");
    index.insert(index.find("</BODY>"), "<IMG SRC=\"images/broken.jpg\">\n");
    dir.write("site/index.htm", index);
    openSite();
    // Failures of single files are collected during the run and shown together after the report,
    // so the click still returns true although nothing could be written.
    ASSERT_TRUE(model.btnKestrimClick());
    ASSERT_GE(captions().size(), 2u);
    EXPECT_EQ(captions()[captions().size() - 2], "Kestrim Site Busted!");
    EXPECT_EQ(captions().back(), "Kestrim Errors");
    const std::string errors = desktop.messages.back().text;
    EXPECT_THAT(errors, HasSubstr(host("site/SmallVersion") + ": the save directory could not be made\n"));
    EXPECT_THAT(errors, HasSubstr(host("site/images/broken.jpg") + ": the picture could not be read"));
    EXPECT_THAT(errors, HasSubstr(host("site/SmallVersion/images/photoLS.jpg") +
                                  ": the converted picture could not be written"));
    EXPECT_THAT(errors, HasSubstr(host("site/SmallVersion/index.htm") + ": the copy could not be made"));
    EXPECT_EQ(dir.read("site/SmallVersion"), "a file where the save directory should be");

    desktop.openFileAnswers.push_back(host("site/index.htm")); // the failures dropped the pictures
    openSite();
    desktop.messages.clear();
    model.advanced.saveDirChange(dir.hostPath("out"));
    // "out" is not new, as it already holds a directory. Marking it as this site's output plays an
    // earlier run, and it must come after saveDirChange because markSaveDir takes the save
    // directory from the window.
    ASSERT_TRUE(markSaveDir(model.window)); // an earlier output of this site
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(desktop.messages.back().caption, "Kestrim Errors");
    // The start of the text fixes the order as well: the unreadable picture comes before the page
    // that could not be written.
    EXPECT_THAT(desktop.messages.back().text,
                ::testing::StartsWith(host("site/images/broken.jpg") + ": the picture could not be read\n" +
                                      host("out/sub/page.htm") + ": the page could not be written"));
    // The page that could be written has its converted picture; a failure elsewhere does not hold
    // it back.
    EXPECT_NE(dir.read("out/index.htm").find("photoKS.jpg"), std::string::npos);
}

TEST_F(AutoProcessing, MemoryRunningOutEndsThePictureOrTheRunNeverTheProgram) {
    openSite();
    // The desktop throws std::bad_alloc at the first progress report of its life. That must cost
    // one picture, listed among the errors, while the run goes on to its normal report.
    desktop.outOfMemoryAtProgress = 1; // at the first picture
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(captions().back(), "Kestrim Errors");
    EXPECT_THAT(desktop.messages.back().text, HasSubstr(": the picture could not be converted: not enough memory"));
    EXPECT_THAT(captions(), ::testing::Contains("Kestrim Site Busted!"));
    EXPECT_FALSE(desktop.waitCursor);

    desktop.outOfMemoryAtProgress = 0;
    // This time the exception comes out of the final report box, where no single picture can be
    // blamed, so the whole run ends. The box counts as never shown, because the desktop throws
    // before recording it.
    desktop.outOfMemoryAtCaption = "Kestrim Site Busted!";
    desktop.messages.clear();
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(captions().back(), "Kestrim Errors");
    EXPECT_THAT(captions(), ::testing::Not(::testing::Contains("Kestrim Site Busted!")));
    EXPECT_EQ(desktop.messages.back().text, "the run stopped: not enough memory");
    // Whatever way the run ends, the wait cursor, the busy state and the lock file must all be
    // given back; a lock left behind or a model still busy would get in the way of the next run.
    EXPECT_FALSE(desktop.waitCursor);
    EXPECT_FALSE(model.busy());
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));

    desktop.outOfMemoryAtCaption.clear();
    desktop.messages.clear();
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(captions().back(), "Kestrim Site Busted!");
}

TEST_F(AutoProcessing, DrivePathSaveDirectoryMirrorsTheSite) {
    openSite();
    model.advanced.saveDirChange(dir.hostPath("out"));
    ASSERT_TRUE(model.btnKestrimClick());
    const auto out = tree("out");
    EXPECT_NE(out.at("index.htm").find("SRC=\"images/photoKS.jpg\""), std::string::npos);
    EXPECT_NE(out.at("sub/page.htm").find("SRC=\"../images/photoKS.jpg\""), std::string::npos);
    EXPECT_TRUE(out.count("images/photoKS.jpg") && out.count("sub/localKS.jpg") && out.count("images/trans.gif"));
    // The output has gone to the chosen directory instead of the default one, so none may appear
    // inside the site.
    EXPECT_EQ(tree("site").count("SmallVersion/index.htm"), 0u);
}

TEST_F(AutoProcessing, SecondRunClearsOldPagesAndKeepsConvertedImages) {
    openSite();
    ASSERT_TRUE(model.btnKestrimClick());
    const auto first = tree("site/SmallVersion");

    model.advanced.rbJpegClick(3); // 50%: the low-resolution copies would now be made at 25
    ASSERT_TRUE(model.btnKestrimClick());
    const auto second = tree("site/SmallVersion");
    // The first run made this copy at 40. If the second made it again with the new factor it would
    // come out at 25 with other bytes, so equal bytes show that it was kept.
    EXPECT_EQ(second.at("images/photoLS.jpg"), first.at("images/photoLS.jpg"));
    EXPECT_EQ(second.at("images/photoKS.jpg"), first.at("images/photoKS.jpg"));
    EXPECT_EQ(second.at("index.htm"), first.at("index.htm")); // rebuilt from a fresh copy, not edited twice
}

TEST_F(AutoProcessing, PagesLeftOutOfTheScanKeepTheirPictures) {
    model.load();
    // With this setting the opening scans the index page but not the page it links to, so
    // sub/page.htm takes no part in the conversion. It has to be set before toolbarClick, which
    // does the scan.
    model.site().whatToBust = "Selected Only";
    model.standard.markSizeChange("1");
    model.toolbarClick(1);
    model.advanced.setLowSrcChecked(false);
    ASSERT_TRUE(model.btnKestrimClick());
    const auto out = tree("site/SmallVersion");
    EXPECT_EQ(out.at("sub/page.htm"), originals.at("sub/page.htm"));
    EXPECT_EQ(out.at("sub/local.jpg"), originals.at("sub/local.jpg"));
    // A run with the replacement pass alone leaves photo.jpg out of the output when every page is
    // scanned. Here sub/page.htm is copied unchanged and still shows it, so leaving it out would
    // break that page.
    EXPECT_EQ(out.at("images/photo.jpg"), originals.at("images/photo.jpg"));
    EXPECT_EQ(out.count("sub/localKS.jpg"), 0u);
    EXPECT_FALSE(dir.exists("site/SmallVersion/outside"));
}

// Without a crawl the listing counted the linked page by its own size, not its pictures: the
// report counts the same pages of the output, though the save tree holds the linked page's
// pictures too.
TEST_F(AutoProcessing, TheReportCountsThePagesTheOpeningScanned) {
    model.load();
    model.site().whatToBust = "Selected Only";
    model.standard.markSizeChange("1");
    model.toolbarClick(1);
    ASSERT_TRUE(model.btnKestrimClick());
    const auto out = tree("site/SmallVersion");
    // Makes sure that the case is a real one: the output does hold local.jpg, so a count that went
    // through the linked page would add it and miss the expected total.
    ASSERT_EQ(out.count("sub/local.jpg"), 1u);
    std::int64_t total = 0;
    for (const char* file : {"images/photoKS.jpg", "images/photoLS.jpg", "images/trans.gif", "images/anim.gif",
                             "images/map.gif", "Clock.class", "images/frame.gif", "sub/page.htm"})
        total += static_cast<std::int64_t>(out.at(file).size());
    // The bytes are compared directly first, since the text gives whole Kb and would hide a small
    // difference.
    EXPECT_EQ(outputSiteBytes(model.window), total);
    EXPECT_THAT(desktop.messages.back().text,
                HasSubstr("compressed form is " + std::to_string(roundHalfEven(static_cast<double>(total) / 1024.0)) +
                          " Kb.\n"));
}

// Pages link sounds, scripts and archives as they link pictures: the run leaves them as they are,
// copies them into the output and reports no failure.
TEST_F(AutoProcessing, LinkedFilesThatAreNoPicturesAreCopiedWithoutAWord) {
    std::string index = originals.at("index.htm");
    // The addition goes in before the closing tag, so the page must contain "</BODY>"; insert
    // throws if find does not come upon it.
    index.insert(index.find("</BODY>"), "<A HREF=\"media/bell.wav\">bell</A><SCRIPT SRC=\"srchidx.js\"></SCRIPT>\n");
    dir.write("site/index.htm", index);
    dir.write("site/media/bell.wav", "RIFF" + std::string(3000, '\x01') + "WAVE");
    dir.write("site/srchidx.js", "var words = [" + std::string(3000, ' ') + "];");
    openSite();
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_TRUE(model.window.runFailures.empty()) << runFailuresText(model.window.runFailures);
    EXPECT_EQ(captions().back(), "Kestrim Site Busted!");
    const auto out = tree("site/SmallVersion");
    EXPECT_EQ(out.at("media/bell.wav"), dir.read("site/media/bell.wav"));
    EXPECT_EQ(out.at("srchidx.js"), dir.read("site/srchidx.js"));
    for (const char* file : {"site/media/bell.wav", "site/srchidx.js"}) {
        // Results are looked up by system path, hence dir.path and not the host form. A file that
        // is no picture still gets an entry saying why it was passed over, so a null pointer here
        // would mean that the run kept no account of it.
        const PictureResult* result = model.window.pictureResults.find(dir.path(file));
        ASSERT_NE(result, nullptr) << file;
        EXPECT_EQ(result->passedOver, PassOverReason::NotAPicture) << file;
    }
}

// `text` is a function because the cases are built before any test has its temporary directory,
// whose path is known just when the test runs. It can also prepare folders and links there before
// it returns what to type; `why` is a part of the expected message.
struct RefusedSaveDir {
    const char* name;
    std::function<std::string(const TempDir&)> text; // what is typed into the box
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it the output would show the raw bytes of the struct.
void PrintTo(const RefusedSaveDir& c, std::ostream* out) { *out << c.name; }

class SaveDirectoryCheck : public AutoProcessing, public ::testing::WithParamInterface<RefusedSaveDir> {};

// The case's function runs after the site is open, so the links and folders it makes come into
// being between the opening and the click, as if the user had made them then.
TEST_P(SaveDirectoryCheck, RefusesBeforeAnythingIsWritten) {
    dir.write("other/index.htm", "another site");
    dir.write("site/sub/deeper/more.htm", "a page the crawl does not reach");
    openSite();
    desktop.messages.clear();
    const auto otherBefore = tree("other");
    model.advanced.saveDirChange(GetParam().text(dir));
    EXPECT_FALSE(model.btnKestrimClick());

    ASSERT_THAT(captions(), ElementsAre("Kestrim Save Directory"));
    EXPECT_THAT(desktop.messages[0].text, HasSubstr(GetParam().why));
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(model.focus(), "txtsavedir");
    auto site = tree("site");
    // The extra page was written by this test, so it is taken out before the comparison. Equality
    // then means that the refused start made no backup, no output and no lock file in the site.
    site.erase("sub/deeper/more.htm");
    EXPECT_TRUE(site == originals);
    EXPECT_EQ(tree("other"), otherBefore);
    EXPECT_FALSE(dir.exists("escape"));
    EXPECT_FALSE(desktop.waitCursor);
    // Just the case whose mark is a link makes this file. Writing a mark through that link would
    // replace the user's text.
    if (dir.exists("victim")) {
        EXPECT_EQ(dir.read("victim"), "the user's own");
    }
    // Made by the case where SmallVersion is a link to a user's folder; a second file in it would
    // mean that output went through the link.
    if (dir.exists("keys")) {
        EXPECT_EQ(dir.tree("keys").size(), 1u);
    }
}

// For text that does not depend on the temporary directory. Relative text counts from the
// directory of the index file, so "sub/.." is the site itself and "../other" its neighbour. Both
// helpers capture their string by value, since the returned function outlives the argument.
std::function<std::string(const TempDir&)> typed(std::string text) {
    return [text](const TempDir&) { return text; };
}
std::function<std::string(const TempDir&)> fullPath(std::string relative) {
    return [relative](const TempDir& d) { return d.hostPath(relative); };
}

// The groups are the site's own directory, a directory above it, another site, folders with files
// of this site, and folders with somebody else's files. "SmallVersion/../.." goes down one step
// and up two, from the site to its parent, the same place as the full path "." names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDirectoryCheck,
    ::testing::Values(RefusedSaveDir{"Dot", typed("."), "is the directory of the index file"},
                      RefusedSaveDir{"SubAndBack", typed("sub/.."), "is the directory of the index file"},
                      RefusedSaveDir{"SiteFullPath", fullPath("site"), "is the directory of the index file"},
                      RefusedSaveDir{"SiteFullPathWithSlash", fullPath("site/"), "is the directory of the index file"},
                      RefusedSaveDir{"ClimbsToTheParent", typed("SmallVersion/../.."), "holds the directory of the index"},
                      RefusedSaveDir{"ParentFullPath", fullPath("."), "holds the directory of the index"},
                      RefusedSaveDir{"AnotherSite", fullPath("other"), "holds pages that are not an earlier output"},
                      RefusedSaveDir{"AnotherSiteClimbedTo", typed("../other"), "holds pages that are not an earlier"},
                      RefusedSaveDir{"TheSitesOwnSubdirectory", typed("sub"), "holds files of this site"},
                      RefusedSaveDir{"TheSitesPictures", typed("images"), "holds files of this site"},
                      RefusedSaveDir{"ALinkIntoTheSitesPictures",
                                     [](const TempDir& d) {
                                         // The typed text is the ordinary default name, so the
                                         // refusal has to come from where the link leads.
                                         std::filesystem::create_directory_symlink(d.hostPath("site/images"),
                                                                                   d.hostPath("site/SmallVersion"));
                                         return std::string("SmallVersion");
                                     },
                                     "holds files of this site"},
                      RefusedSaveDir{"AUsersFolderWithoutPages",
                                     [](const TempDir& d) {
                                         d.write("pictures/holiday.jpg", "the user's own");
                                         return d.hostPath("pictures");
                                     },
                                     "holds files that are not an earlier output of this site"},
                      RefusedSaveDir{"ALinkToAUsersFolder",
                                     [](const TempDir& d) {
                                         // The file has the same path below the link as a picture
                                         // of the site, so copying the site there would overwrite
                                         // it.
                                         d.write("keys/images/photo.jpg", "the user's own");
                                         std::filesystem::create_directory_symlink(d.hostPath("keys"),
                                                                                   d.hostPath("site/SmallVersion"));
                                         return std::string("SmallVersion");
                                     },
                                     "holds files that are not an earlier output of this site"},
                      RefusedSaveDir{"AMarkThatIsALink",
                                     [](const TempDir& d) {
                                         d.write("victim", "the user's own");
                                         d.makeDir("out");
                                         // A mark that is a link does not count as a mark,
                                         // whatever it points to, so the folder is treated like
                                         // any other with unknown content.
                                         std::filesystem::create_symlink(d.hostPath("victim"),
                                                                         d.hostPath(std::string("out/") + outputMarkName));
                                         return d.hostPath("out");
                                     },
                                     "holds files that are not an earlier output of this site"},
                      RefusedSaveDir{"LinkToTheSite",
                                     [](const TempDir& d) {
                                         std::filesystem::create_directory_symlink(d.hostPath("site"),
                                                                                   d.hostPath("link"));
                                         return d.hostPath("link");
                                     },
                                     "is the directory of the index file"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AutoProcessing, NewEmptyAndEarlierOutputDirectoriesAreAccepted) {
    dir.makeDir("empty");
    openSite();
    // The four texts are a relative name, a full path to a new directory, a relative path that
    // climbs out of the site, and a directory that exists but is empty.
    for (const std::string& text : {std::string("SmallVersion"), dir.hostPath("out"), std::string("../escape"),
                                   dir.hostPath("empty")}) {
        SCOPED_TRACE(text);
        model.advanced.saveDirChange(text);
        ASSERT_TRUE(model.btnKestrimClick());
        // The first run filled the directory, so this one is accepted through the mark it left
        // there.
        ASSERT_TRUE(model.btnKestrimClick()); // its own earlier output
        model.advanced.rbJpegClick(0);
    }
    EXPECT_TRUE(dir.exists("site/SmallVersion/index.htm"));
    EXPECT_TRUE(dir.exists("out/index.htm"));
    EXPECT_TRUE(dir.exists("escape/index.htm"));
    EXPECT_TRUE(dir.exists("empty/index.htm"));
    // After eight runs into four places the site's own files still have their first bytes.
    for (const auto& [name, bytes] : originals)
        EXPECT_EQ(dir.read("site/" + name), bytes) << name;

    // Another site's output is not this site's, pages or none.
    dir.write(std::string("bare/") + outputMarkName, "Kestrim output of the site 0123456789abcdef\n");
    // The mark alone is enough for a refusal: "bare" holds no page, but its mark names another
    // site. The next directory adds a page to the same mark.
    desktop.messages.clear();
    model.advanced.saveDirChange(dir.hostPath("bare"));
    EXPECT_FALSE(model.btnKestrimClick());
    EXPECT_THAT(captions(), ElementsAre("Kestrim Save Directory"));
    dir.write("elsewhere/index.htm", "another site's output");
    dir.write(std::string("elsewhere/") + outputMarkName, "Kestrim output of the site 0123456789abcdef\n");
    desktop.messages.clear();
    model.advanced.saveDirChange(dir.hostPath("elsewhere"));
    EXPECT_FALSE(model.btnKestrimClick());
    EXPECT_THAT(captions(), ElementsAre("Kestrim Save Directory"));
}

// The output now holds pages that the opening never scanned; one with an absolute file reference
// must not have the report refuse the whole output site.
TEST_F(AutoProcessing, AnOutputPageWithAnAbsoluteReferenceCountsByItsSize) {
    dir.write("site/sub/page.htm", originals.at("sub/page.htm") + "<A HREF=\"abs.htm\">abs</A>\n");
    // The first link is an absolute file address and cannot be followed from the output directory.
    // The page is reached from sub/page.htm alone, which this kind of opening does not scan, so it
    // is copied byte for byte.
    const std::string absolute = "<A HREF=\"file:///C|/elsewhere/x.htm\">x</A><IMG SRC=\"local.jpg\">";
    dir.write("site/sub/abs.htm", absolute);
    model.load();
    model.site().whatToBust = "Selected Only";
    model.standard.markSizeChange("1");
    model.toolbarClick(1);
    ASSERT_TRUE(model.btnKestrimClick());
    const auto out = tree("site/SmallVersion");
    EXPECT_EQ(out.at("sub/abs.htm"), absolute);
    const std::vector<std::string> shown = captions();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Kestrim Site Busted!");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Kestrim Cannot Process File"), 0);
    // The space before the 0 matters: without it a size such as "10 Kb." would match as well. A
    // total of 0 would mean that the count had given up on the site.
    EXPECT_EQ(desktop.messages.back().text.find(" 0 Kb."), std::string::npos) << desktop.messages.back().text;
}

TEST(HalfQuality, WritesDecimalTextWithoutTrailingZeros) {
    EXPECT_EQ(halfQualityText("80"), "40");
    EXPECT_EQ(halfQualityText("80%"), "40");
    // 45 halves to 22.5, so the result is decimal text and not a whole number; the percent sign is
    // dropped.
    EXPECT_EQ(halfQualityText("45%"), "22.5");
    // German numbers are written with a comma, "22,5", and the text must keep its point while this
    // object is alive. The check is skipped where the format is not available.
    const GermanNumbers german;
    if (german.available()) {
        EXPECT_EQ(halfQualityText("45%"), "22.5");
    }
    // Text without any digit counts as 0 instead of failing.
    EXPECT_EQ(halfQualityText("%"), "0");
}

} // namespace
} // namespace kestrim::test

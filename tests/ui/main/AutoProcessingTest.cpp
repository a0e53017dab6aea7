/*
 * Runs the main window model over a small site in a temporary directory, then checks the recorded
 * boxes, the controls and the files on disk. Most tests open the site first and then call
 * btnKestrimClick, which returns true when a run went ahead, even one that was stopped or had
 * failures, and false when its start was refused. Opening shows a box of its own, so tests that
 * look at the run's boxes alone clear desktop.messages in between.
 */
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/main/SiteFixture.h"

#include "core/Text.h"
#include "platform/HostPath.h"
#include "platform/RunLock.h"
#include "tests/support/GermanNumbers.h"
#include "tests/support/ImageFixtures.h"
#include "ui/messages/RunMessages.h"

#include <gmock/gmock.h>

#include <algorithm>

// What the main window does around an automatic run: the boxes it shows and in which order, the
// focus, the buttons and the cursor, and what it takes from its tabs for the run.
namespace kestrim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AutoProcessing : public MainWindowFixture {
protected:
    // Queues one answer for the open dialog, enough for one openSite; a further opening needs
    // another answer, which openAgain adds.
    AutoProcessing() : originals(writeAutoSite(dir)) { desktop.openFileAnswers.push_back(host("site/index.htm")); }

    // Opens site/index.htm with every page crawled and every file over the 1 Kb mark.
    void openSite(CrawlScope scope = CrawlScope::WholeSite, const std::string& mark = "1") {
        model.load();
        // The scope and the mark have to be set before the toolbar click, because opening the page
        // already crawls the site and marks the pictures by them.
        model.processing.whatToBust = scope;
        model.standard.markSizeChange(mark);
        model.toolbarClick(1);
    }
    void openAgain() {
        desktop.openFileAnswers.push_back(host("site/index.htm"));
        openSite();
    }
    std::map<std::string, std::string> tree(const std::string& relative) const { return dir.tree(relative); }
    std::string host(const std::string& relative) const { return dir.hostPath(relative); }
    std::vector<std::string> captions() const { return desktop.captions(); }

    std::map<std::string, std::string> originals; // the site as written
};

TEST_F(AutoProcessing, ARunShowsItsBoxesOfOneCaptionAsOneAndTheReportLast) {
    openSite();
    EXPECT_THAT(captions(), ElementsAre("Image Does not exist"));
    ASSERT_TRUE(model.standard.btnKestrim.enabled);
    ASSERT_TRUE(model.btnKestrimClick());

    // One box for the Filepath Errors of both passes, in a row.
    EXPECT_THAT(captions(), ElementsAre("Image Does not exist", "Kestrim Filepath Error", "Kestrim Site Busted!"));
    // Both passes meet the same outside picture, and equal texts are not folded into one: the box
    // holds the sentence twice, on two lines.
    const std::string outside = messageFor(events::OutsideImage{dir.path("outside/far.jpg")})->text;
    EXPECT_EQ(desktop.messages[1].text, outside + "\n" + outside);

    // The expected total counts photoKS.jpg and photoLS.jpg twice and the other files once, so the
    // repeated names in the list below must stay.
    std::int64_t total = 0;
    const auto out = tree("site/SmallVersion");
    for (const char* file : {"images/photoKS.jpg", "images/photoLS.jpg", "images/trans.gif", "images/anim.gif",
                             "images/map.gif", "Clock.class", "images/frame.gif", "images/photoKS.jpg",
                             "images/photoLS.jpg", "sub/localKS.jpg", "sub/localLS.jpg", "sub/page.htm", "index.htm"})
        total += static_cast<std::int64_t>(out.at(file).size());
    EXPECT_EQ(desktop.messages.back().text, siteReportText(total, {dir.path("outside/far.jpg")}));
    // The list stays as the opening left it; the window is idle again.
    EXPECT_EQ(model.standard.lstImages.lines.size(), 9u);
    EXPECT_FALSE(model.busy());
    EXPECT_FALSE(desktop.waitCursor);
    // Guards front() and back(), which are undefined on an empty list. The last progress has an
    // empty stage, which tells the window that the work is over.
    ASSERT_FALSE(desktop.progressShown.empty());
    EXPECT_EQ(desktop.progressShown.front().stage, "Low resolution pass");
    EXPECT_EQ(desktop.progressShown.back().stage, "");
}

// While the run goes on the tab shows its progress and Cancel; a click on Cancel stops it after
// the picture in hand, and the window says what was done.
TEST_F(AutoProcessing, CancelStopsTheRunAndTheBoxSaysWhatWasDone) {
    openSite();
    std::vector<std::string> shownDuring;
    // The hook is called from inside btnKestrimClick, so it sees the window in the middle of the
    // run and can click Cancel there. The closing progress, with its empty stage, is passed over.
    desktop.duringProgress = [&](const RunProgress& progress) {
        if (progress.stage.empty())
            return;
        EXPECT_TRUE(model.standard.working());
        // Recorded before the click on Cancel below, so the first entry holds the plain progress
        // text.
        shownDuring.push_back(model.standard.prgWork.text);
        if (progress.stage == "Low resolution pass" && model.standard.btnCancel.enabled) {
            EXPECT_TRUE(model.standard.btnCancel.enabled);
            model.btnCancelClick();
            // The caption changes at the click itself, while the run is still finishing its
            // picture.
            EXPECT_EQ(model.standard.btnCancel.caption, "Stopping...");
        }
    };
    ASSERT_TRUE(model.btnKestrimClick());
    ASSERT_FALSE(shownDuring.empty());
    EXPECT_EQ(shownDuring.front(), "Low resolution pass: image 1 of " +
                                       std::to_string(desktop.progressShown.front().total));
    EXPECT_EQ(captions().back(), "Kestrim Stopped");
    EXPECT_THAT(desktop.messages.back().text, HasSubstr("Processing was stopped."));
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/photoKS.jpg")); // no replacement pass
    EXPECT_FALSE(model.standard.working());
    EXPECT_FALSE(model.busy());
}

struct SingleOption {
    const char* name;
    bool lowsrc, replace, remove;
    int qualityOption;
};

// GoogleTest finds this by its name and prints the case's name in messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const SingleOption& c, std::ostream* out) { *out << c.name; }

class AutoProcessingOption : public AutoProcessing, public ::testing::WithParamInterface<SingleOption> {};

// The tab's checks and factor reach the run; the passes leave the option and the factor they
// used, as the manual tab then takes them.
TEST_P(AutoProcessingOption, RunsOnlyWhatIsChecked) {
    const SingleOption& c = GetParam();
    openSite();
    model.advanced.setRemoveImagesChecked(c.remove);
    model.advanced.setLowSrcChecked(c.lowsrc);
    model.advanced.setReplaceImageChecked(c.replace);
    model.advanced.rbJpegClick(c.qualityOption);
    ASSERT_TRUE(model.btnKestrimClick());
    const auto out = tree("site/SmallVersion");
    // Compares two truths: the last box must be the report when pictures are converted, and must
    // be another one when they are removed.
    EXPECT_EQ(captions().back() == "Kestrim Site Busted!", !c.remove);
    if (c.lowsrc) {
        // The low-resolution pass works at half the chosen factor: 50 gives 25, both in the file
        // and in the text left for the manual tab. photoLS.jpg is its output and photoKS.jpg that
        // of the replacement pass, so the missing one shows that the other pass did not run.
        EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoLS.jpg")).estimatedQuality, 25);
        EXPECT_EQ(out.count("images/photoKS.jpg"), 0u);
        EXPECT_EQ(model.processing.replaceOption, ReplaceOption::LowSrc);
        EXPECT_EQ(model.processing.qualityText, "25");
    }
    if (c.replace) {
        // The replacement pass writes at 80 although the case chooses 60: the chosen factor does
        // not reach it.
        EXPECT_EQ(readJpegFacts(host("site/SmallVersion/images/photoKS.jpg")).estimatedQuality, 80);
        EXPECT_EQ(out.count("images/photoLS.jpg"), 0u);
        EXPECT_EQ(model.processing.replaceOption, ReplaceOption::Replace);
        EXPECT_EQ(model.processing.qualityText, "80");
    }
    if (c.remove) {
        EXPECT_EQ(out.at("index.htm").find("<IMG SRC"), std::string::npos);
    }
}

// Each case switches on one of the three options. The names become part of the test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, AutoProcessingOption,
                         ::testing::Values(SingleOption{"LowSrcAt50", true, false, false, 3},
                                           SingleOption{"ReplaceAt60", false, true, false, 2},
                                           SingleOption{"Remove", false, false, true, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AutoProcessing, StartRefusalsAreShownAndASaveBoxAtFaultTakesTheFocus) {
    openSite();
    desktop.messages.clear();

    // Three starts follow, each with one cause of refusal. The cause before it is put right first,
    // because a start that is refused shows one box and goes no further.
    model.advanced.setLowSrcChecked(false);
    model.advanced.setReplaceImageChecked(false);
    EXPECT_FALSE(model.btnKestrimClick());
    model.advanced.setReplaceImageChecked(true);
    // With replacement checked again, the empty save directory is the only thing left to refuse.
    model.advanced.saveDirChange("");
    EXPECT_FALSE(model.btnKestrimClick());
    EXPECT_EQ(model.focus(), "txtsavedir");
    model.advanced.saveDirChange("E:\\small");
    EXPECT_FALSE(model.btnKestrimClick());

    // messageFor returns an optional; taking its value here relies on each of the three reasons
    // having a wording.
    const auto refusal = [](events::StartRefusal reason) { return *messageFor(events::StartRefused{reason}); };
    ASSERT_THAT(captions(), ElementsAre("Kestrim Image Replacement", "Kestrim Save Directory",
                                        "Kestrim Invalid Save Drive"));
    // In the order of the three clicks above, since the loop compares by position.
    const events::StartRefusal told[] = {events::StartRefusal::NoReplacementOption,
                                         events::StartRefusal::SaveDirMissing,
                                         events::StartRefusal::InvalidSaveDrive};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(desktop.messages[i].text, refusal(told[i]).text);
        EXPECT_EQ(desktop.messages[i].icon, refusal(told[i]).icon);
    }
    EXPECT_TRUE(dir.exists("site/index.bak"));
    // A refused start must leave nothing behind, not even an empty save directory.
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
    EXPECT_FALSE(desktop.waitCursor);
}

TEST_F(AutoProcessing, OtherTakesWholeNumbersFrom1To100Only) {
    openSite();
    // Covers a word, the values just below and well above the range, an empty field, a fraction
    // and a negative number.
    for (const char* text : {"abc", "0", "150", "", "7.5", "-5"}) {
        desktop.messages.clear();
        model.advanced.rbJpegClick(otherOption);
        model.advanced.txtOtherChange(text);
        EXPECT_FALSE(model.btnKestrimClick()) << text;
        EXPECT_THAT(captions(), ElementsAre("Kestrim Compression Level")) << text;
        EXPECT_EQ(desktop.messages[0].text, "The compression factor must be a whole number from 1 to 100.");
        EXPECT_EQ(model.focus(), "txtOther");
        EXPECT_FALSE(dir.exists("site/SmallVersion")) << text;
    }
    // The upper limit itself is accepted, and the run starts without opening the site again: the
    // refusals before it left the window usable.
    model.advanced.txtOtherChange("100");
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_TRUE(dir.exists("site/SmallVersion"));
}

// Only the low-resolution pass uses the chosen factor: a run without it never reads "Other".
TEST_F(AutoProcessing, OtherIsCheckedOnlyByARunThatUsesIt) {
    struct Case {
        bool lowsrc, replace, remove;
    } const cases[] = {{false, true, false}, {false, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        // Names the case by its three checks, so "010" is the run with replacement only.
        SCOPED_TRACE(std::to_string(c.lowsrc) + std::to_string(c.replace) + std::to_string(c.remove));
        // The first opening may take the constructor's answer and leave its own in the queue; as
        // all answers name the same page, the order does not matter.
        openAgain();
        model.advanced.rbJpegClick(otherOption);
        // A text that would be refused if it were read, so a run that goes ahead proves that it
        // was not.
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
    // Builds one mark for each line of the list, in the list's order, true where the line is the
    // full path of a named picture. A name that is not in the list marks nothing, and the checks
    // on the button would then fail.
    const auto marked = [&](std::initializer_list<const char*> pictures) {
        std::vector<bool> marks;
        for (const SharedText& line : model.standard.lstImages.lines)
            marks.push_back(std::any_of(pictures.begin(), pictures.end(),
                                        [&](const char* file) { return line.str() == host(file); }));
        return marks;
    };
    // No picture reaches a mark of 1000 Kb, so opening marks none and the button stays disabled.
    openSite(CrawlScope::WholeSite, "1000");
    EXPECT_THAT(captions(), ElementsAre("Image Does not exist", "No Images to Bust."));
    EXPECT_FALSE(model.standard.btnKestrim.enabled);

    // Marking a line by hand is enough to enable the button, whatever the size mark says.
    model.standard.lstImagesSelectionChange(marked({"site/sub/local.jpg"}));
    ASSERT_TRUE(model.standard.btnKestrim.enabled);
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_TRUE(dir.exists("site/SmallVersion/sub/localKS.jpg"));
    EXPECT_FALSE(dir.exists("site/SmallVersion/images/photoKS.jpg"));

    // The new marks replace the old ones as a whole, so this run converts photo.jpg and no longer
    // local.jpg.
    model.standard.lstImagesSelectionChange(marked({"site/images/photo.jpg"}));
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_TRUE(dir.exists("site/SmallVersion/images/photoKS.jpg"));
    const auto out = tree("site/SmallVersion");
    EXPECT_NE(out.at("sub/page.htm").find("SRC=\"../images/photoKS.jpg\""), std::string::npos);
    // The second run has written the page again from the source: local.jpg, converted by the first
    // run, has its plain tag back.
    EXPECT_NE(out.at("sub/page.htm").find("<IMG SRC=local.jpg HEIGHT=1>"), std::string::npos);

    // Stands for typing a new mark and leaving the field, which fills the list again and drops the
    // marks set by hand.
    model.standard.markSizeChange("1");
    model.standard.markSizeLostFocus();
    const ListBox& list = model.standard.lstImages;
    EXPECT_EQ(list.selected, std::vector<bool>(list.lines.size(), true)); // every file is over 1 Kb
    // itemData leads from a line to its row in the resource table. The two marks must agree, or
    // the window would show a choice other than the one stored for the site.
    for (std::size_t line = 0; line < list.lines.size(); ++line)
        EXPECT_EQ(model.site.resourceTable[list.itemData[line]].selected, list.selected[line]) << line;
}

TEST_F(AutoProcessing, NoCompressionChosenIsRefused) {
    openSite();
    // Set on the model directly, which leaves the other choices as opening made them, so that this
    // is the only cause of refusal.
    model.processing.compressionChosen = false;
    desktop.messages.clear();
    EXPECT_FALSE(model.btnKestrimClick());
    EXPECT_THAT(captions(), ElementsAre("Kestrim Compression Level"));
    EXPECT_EQ(desktop.messages[0].text, "Please choose a level of compression");
    EXPECT_TRUE(dir.exists("site/index.bak"));
    EXPECT_FALSE(dir.exists("site/SmallVersion"));
}

TEST_F(AutoProcessing, ARefusedSaveDirectoryIsShownAndTakesTheFocus) {
    openSite();
    desktop.messages.clear();
    // The dot comes out as the index page's own directory, where the results would land among the
    // originals.
    model.advanced.saveDirChange(".");
    EXPECT_FALSE(model.btnKestrimClick());
    ASSERT_THAT(captions(), ElementsAre("Kestrim Save Directory"));
    EXPECT_THAT(desktop.messages[0].text, HasSubstr("is the directory of the index file"));
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(model.focus(), "txtsavedir");
    EXPECT_FALSE(desktop.waitCursor);
    EXPECT_FALSE(model.busy());
}

TEST_F(AutoProcessing, ABusySiteOrSaveDirectoryIsShownAndLeavesTheWindowIdle) {
    openSite();
    desktop.messages.clear();
    {
        std::unique_ptr<platform::RunLock> first;
        // Plays another run at work on this site. The lock is held until the end of the block,
        // where its owner is destroyed.
        ASSERT_EQ(platform::RunLock::take(model.site.indexDir, first), platform::RunLock::Outcome::Taken);
        EXPECT_FALSE(model.btnKestrimClick());
        EXPECT_FALSE(model.busy());
    }
    model.advanced.saveDirChange(host("out"));
    {
        std::unique_ptr<platform::RunLock> running; // a run of another site, writing into out
        // The lock of a directory is a file inside it, so the directory has to be there before the
        // lock is taken.
        dir.makeDir("out");
        ASSERT_EQ(platform::RunLock::take(dir.path("out"), running), platform::RunLock::Outcome::Taken);
        // The site's own lock is free again by now, so only the save directory can be the cause of
        // this refusal.
        EXPECT_FALSE(model.btnKestrimClick());
        EXPECT_FALSE(model.busy());
    }
    EXPECT_THAT(captions(), ElementsAre("Kestrim Site Busy", "Kestrim Save Directory Busy"));
    EXPECT_EQ(desktop.messages[0].text, messageFor(events::SiteBusy{})->text);
    EXPECT_EQ(desktop.messages[1].text, messageFor(events::SaveDirBusy{})->text);
    EXPECT_FALSE(desktop.waitCursor);
    // With both locks given up the same settings start a run, so the two refusals left no lock
    // behind.
    EXPECT_TRUE(model.btnKestrimClick());
}

TEST_F(AutoProcessing, WhatCouldNotBeWrittenIsListedAfterTheReport) {
    // A plain file already has the save directory's name, so making the directory fails.
    dir.write("site/SmallVersion", "a file where the save directory should be");
    // Cutting the data at 4000 bytes gives a picture that breaks off before its end.
    dir.write("site/images/broken.jpg", makeJpeg({.width = 400, .height = 300, .quality = 95}).substr(0, 4000));
    std::string index = originals.at("index.htm");
    // The reference has to go into the page, or the crawl would never come to the broken picture.
    // It is placed inside the body, and the changed page is written before the site is opened.
    index.insert(index.find("</BODY>"), "<IMG SRC=\"images/broken.jpg\">\n");
    dir.write("site/index.htm", index);
    openSite();
    ASSERT_TRUE(model.btnKestrimClick());
    ASSERT_GE(captions().size(), 2u);
    // Failures do not suppress the report: it comes last but one, with the list of errors after
    // it.
    EXPECT_EQ(captions()[captions().size() - 2], "Kestrim Site Busted!");
    EXPECT_EQ(captions().back(), "Kestrim Errors");
    ASSERT_FALSE(model.lastRun.failures.empty());
    // The whole text is compared with the failures kept in lastRun; the check after it fixes the
    // save directory as the first of them.
    EXPECT_EQ(desktop.messages.back().text, runFailuresText(model.lastRun.failures));
    EXPECT_THAT(desktop.messages.back().text,
                ::testing::StartsWith(host("site/SmallVersion") + ": the save directory could not be made\n"));
    EXPECT_EQ(desktop.messages.back().icon, MessageIcon::Exclamation);
}

TEST_F(AutoProcessing, MemoryRunningOutEndsThePictureOrTheRunNeverTheProgram) {
    openSite();
    // Memory runs out in two places in turn. Here it hits a single picture, which is listed as an
    // error while the run goes on to its report.
    desktop.outOfMemoryAtProgress = 1; // at the first picture
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(captions().back(), "Kestrim Errors");
    EXPECT_THAT(desktop.messages.back().text, HasSubstr(": the picture could not be converted: not enough memory"));
    EXPECT_THAT(captions(), ::testing::Contains("Kestrim Site Busted!"));
    EXPECT_FALSE(desktop.waitCursor);

    desktop.outOfMemoryAtProgress = 0;
    // Now it runs out as the report box is shown, outside the work on any picture, and this ends
    // the run. The box is therefore missing from the record and the error box takes its place.
    desktop.outOfMemoryAtCaption = "Kestrim Site Busted!";
    desktop.messages.clear();
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(captions().back(), "Kestrim Errors");
    EXPECT_THAT(captions(), ::testing::Not(::testing::Contains("Kestrim Site Busted!")));
    EXPECT_EQ(desktop.messages.back().text, "the run stopped: not enough memory");
    EXPECT_FALSE(desktop.waitCursor);
    EXPECT_FALSE(model.busy());
    // The lock file must be gone even after a run that broke off, or the next start would find the
    // site busy.
    EXPECT_FALSE(dir.exists(std::string("site/") + platform::runLockName));

    desktop.outOfMemoryAtCaption.clear();
    desktop.messages.clear();
    // A third run with the memory back shows that neither failure left anything behind that
    // hinders the window.
    EXPECT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(captions().back(), "Kestrim Site Busted!");
}

TEST_F(AutoProcessing, TheSavingsReportIsChosenInTheModernChoicesAndOpensFromItsButton) {
    openSite();
    // The first run is made with the choice untouched: no report is written and its button stays
    // disabled.
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_FALSE(dir.exists("site/SmallVersion/kestrim-report.html"));
    EXPECT_FALSE(model.btnReport.enabled);

    model.modern.open();
    EXPECT_FALSE(model.modern.chkReport.checked);
    model.modern.chkReport.checked = true;
    // OK both stores the choice in the settings and makes it count for the next run, with no need
    // to open the site again.
    model.modern.okClick();
    EXPECT_EQ(platform::readSetting("Modern", "Report"), "on");
    ASSERT_TRUE(model.btnKestrimClick());
    EXPECT_EQ(captions().back(), "Kestrim Site Busted!");
    ASSERT_TRUE(model.btnReport.enabled);
    // The figures before are the ones the window shows.
    EXPECT_THAT(dir.read("site/SmallVersion/kestrim-report.html"),
                HasSubstr("<tr><th>Before</th><td class=\"n\">" + model.standard.lblSize.caption +
                          "</td><td class=\"n\">" + model.standard.lbldowntime.caption + "</td></tr>"));
    // The button opens the report by its full path in the save directory.
    model.btnReportClick();
    EXPECT_THAT(desktop.filesOpened, ElementsAre(host("site/SmallVersion/kestrim-report.html")));
}

TEST_F(AutoProcessing, AReportThatCouldNotBeWrittenLeavesTheButtonDisabled) {
    openSite();
    // With the pages overwritten in place, the report belongs beside them in site, where a page of
    // the user's already has its name.
    dir.write("site/kestrim-report.html", "my own page");
    model.modernChoices.report = true;
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    // The run itself goes through; the report that was not written is listed as a failure and
    // gives the button nothing to open.
    EXPECT_EQ(captions().back(), "Kestrim Errors");
    EXPECT_THAT(desktop.messages.back().text, HasSubstr("kestrim-report.html: the savings report was not written"));
    EXPECT_FALSE(model.btnReport.enabled);
}

// The index page the latest run left slimmed opens in the browser: the save tree's copy, the
// drive path's, or the page itself once overwritten; a run that wrote nothing offers none.
TEST_F(AutoProcessing, ViewSlimmedSiteOpensTheIndexPageTheLatestRunLeft) {
    openSite();
    EXPECT_FALSE(model.btnViewSite.enabled);
    // Before the first run the button is disabled, and even a click that reaches the model opens
    // nothing.
    model.btnViewSiteClick();
    EXPECT_TRUE(desktop.filesOpened.empty());
    // An ASSERT leaves only the function it stands in, so inside this lambda it ends one round and
    // not the whole test. It also needs the lambda to return nothing.
    const auto runAndView = [&](const std::string& page) {
        ASSERT_TRUE(model.btnKestrimClick());
        ASSERT_TRUE(model.btnViewSite.enabled) << page;
        model.btnViewSiteClick();
        EXPECT_EQ(desktop.filesOpened.back(), host(page));
    };
    runAndView("site/SmallVersion/index.htm");
    model.advanced.saveDirChange(".");
    // A refused start disables the button although the page of the run before is still on disk:
    // the button goes by the latest click.
    EXPECT_FALSE(model.btnKestrimClick());
    EXPECT_FALSE(model.btnViewSite.enabled);
    model.advanced.saveDirChange(host("out"));
    runAndView("out/index.htm");
    model.advanced.setOverwriteHtmlChecked(true);
    // The save directory is still set to out, but overwriting wins and the source page is opened.
    runAndView("site/index.htm");
    // Three runs gave three openings; the early click added none.
    EXPECT_EQ(desktop.filesOpened.size(), 3u);
}

// Opens its site in the constructor, with the whole site crawled and a mark of 1 Kb, so a test
// starts with the window ready to run.
class LookalikeSite : public MainWindowFixture {
protected:
    LookalikeSite() {
        writeLookalikeSite(dir);
        desktop.openFileAnswers.push_back(dir.hostPath("site/index.htm"));
        model.load();
        model.processing.whatToBust = CrawlScope::WholeSite;
        model.standard.markSizeChange("1");
        model.toolbarClick(1);
    }
};

// Run again over pages the first run rewrote, every picture of both passes is missing from its
// page: the user answers one box for all of them.
TEST_F(LookalikeSite, ASecondOverwriteRunShowsItsMissingImagesInOneBox) {
    model.advanced.setOverwriteHtmlChecked(true);
    ASSERT_TRUE(model.btnKestrimClick());
    // Drops the boxes of the opening and of the first run, which leaves those of the second run
    // alone to be compared.
    desktop.messages.clear();
    // Starts from the listing made before the first run, whose references are no longer in the
    // rewritten pages.
    ASSERT_TRUE(model.btnKestrimClick());
    ASSERT_EQ(desktop.captions(), (std::vector<std::string>{"Kestrim Missing Image", "Kestrim Site Busted!"}));
    std::string expected;
    // Two passes over four references make eight lines, in the order of the passes, then of the
    // pages. The text takes a line break before every line but the first, as joined boxes do.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [reference, page] : std::vector<std::pair<const char*, const char*>>{
                 {"img/lola.gif", "site/index.htm"},
                 {"img/logo.gif", "site/index.htm"},
                 {"img/lola.jpg", "site/more.htm"},
                 {"img/logo.gif", "site/more.htm"}})
            expected += (expected.empty() ? "" : "\n") + std::string("Cannot find the image ") + reference +
                        " in the file " + dir.hostPath(page);
    EXPECT_EQ(desktop.messages[0].text, expected);
}

TEST(HalfQuality, WritesDecimalTextWithoutTrailingZeros) {
    EXPECT_EQ(halfQualityText("80"), "40");
    EXPECT_EQ(halfQualityText("80%"), "40");
    // An odd number keeps its half: 45 gives 22.5, and a percent sign after the figure is ignored.
    EXPECT_EQ(halfQualityText("45%"), "22.5");
    // Switches to German number rules, which write a decimal comma, where the machine has them.
    // The result must keep its point whatever the locale.
    const GermanNumbers german;
    if (german.available()) {
        EXPECT_EQ(halfQualityText("45%"), "22.5");
    }
    // Without any digits the figure counts as zero.
    EXPECT_EQ(halfQualityText("%"), "0");
}

} // namespace
} // namespace kestrim::test

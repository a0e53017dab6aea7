/*
 * Pins the wording of the boxes by giving messageFor one event at a time and comparing text,
 * caption and icon. Two texts have builders of their own, the site report and the list of
 * failures, and are checked through these. Events that only report progress must give no message.
 * Most expected paths go through the same host conversion as the messages, so those checks hold
 * whatever form the conversion gives.
 */
#include "ui/messages/RunMessages.h"

#include "platform/HostPath.h"

#include <gmock/gmock.h>

#include <vector>

// The one wording of what a run tells its user, as the window's boxes and kestrim-batch show it.
namespace kestrim {
namespace {

using events::SaveDirProblem;
using events::StartRefusal;

// Turns a missing message into a visible one, so that a comparison fails with a readable
// difference instead of an exception from an empty optional.
Message box(const RunEvent& event) {
    const auto message = messageFor(event);
    return message.value_or(Message{"(no message)", "", MessageIcon::None});
}

// A path of the program's system form, and the host form the messages show.
const std::string page = "C:\\site\\sub\\page.htm";
// Shortens the expected texts below; the host form itself is not checked through it, as both sides
// would change together.
std::string host(const std::string& path) { return platform::toHostPath(path); }

TEST(RunMessages, StartRefusals) {
    // Several refusals share a caption or nearly share a text, such as the two that ask for a
    // replacement option and differ in capitals and caption. Each row therefore spells out the
    // whole message, and a row without an icon expects the default of Message.
    const struct {
        StartRefusal reason;
        Message message;
    } cases[] = {
        {StartRefusal::CompressionNotChosen, {"Please choose a level of compression", "Kestrim Compression Level"}},
        {StartRefusal::OtherQualityInvalid,
         {"The compression factor must be a whole number from 1 to 100.", "Kestrim Compression Level",
          MessageIcon::Exclamation}},
        {StartRefusal::NoReplacementOption, {"Please Select an Image Replacement Option", "Kestrim Image Replacement"}},
        {StartRefusal::SaveDirMissing,
         {"Please enter a directory to save the altered HTML in", "Kestrim Save Directory"}},
        {StartRefusal::InvalidSaveDrive,
         {"The drive you have entered does not exist, or is not capable of saving and entire site onto it.",
          "Kestrim Invalid Save Drive", MessageIcon::Exclamation}},
        {StartRefusal::NoManualOption, {"Please Select an Image replacement option", "Kestrim Missing Image Option"}},
        {StartRefusal::ManualCompressionNotChosen,
         {"Please Select a level of compression", "Kestrim Compression Level"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box(events::StartRefused{c.reason}), c.message) << c.message.text;
}

TEST(RunMessages, SaveDirectoryRefusalsNameTheDirectoryAndWhatToDo) {
    // The advice follows the reason: a directory that holds someone else's output or files may be
    // replaced by an empty one or by one made for this site, while the index directory can also be
    // used by choosing to overwrite.
    const std::string elsewhere = "Please choose another directory.";
    const std::string emptyOrOwn = "Please choose an empty directory, or one that Kestrim made for this site.";
    const struct {
        SaveDirProblem problem;
        const char* why;
        std::string what;
    } cases[] = {
        {SaveDirProblem::NotFound, "cannot be found on the disk.", elsewhere},
        {SaveDirProblem::Root, "is the root of a drive.", elsewhere},
        {SaveDirProblem::IndexDirectory, "is the directory of the index file, whose pages it would overwrite.",
         "Please choose another directory, or check \"Overwrite Original HTML\"."},
        {SaveDirProblem::HoldsIndexDirectory, "holds the directory of the index file.", elsewhere},
        {SaveDirProblem::HoldsSiteFiles, "holds files of this site, which the output would overwrite.", elsewhere},
        {SaveDirProblem::OtherSitesOutput, "holds the output of another site.", emptyOrOwn},
        {SaveDirProblem::ForeignPages, "holds pages that are not an earlier output of this site.", emptyOrOwn},
        {SaveDirProblem::ForeignFiles, "holds files that are not an earlier output of this site.", emptyOrOwn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box(events::SaveDirRefused{c.problem, "/home/u/out"}),
                  (Message{"The save directory /home/u/out " + std::string(c.why) + "\n" + c.what,
                           "Kestrim Save Directory", MessageIcon::Exclamation}))
            << c.why;
}

TEST(RunMessages, ABusySiteOrSaveDirectoryAsksToWait) {
    // The two boxes differ in what is busy and in the caption, so that the user can tell whether
    // the site or only the chosen directory is taken.
    EXPECT_EQ(box(events::SiteBusy{}), (Message{"Another Kestrim run is working on this site.\n"
                                                "Please wait until it has finished, then start again.",
                                                "Kestrim Site Busy", MessageIcon::Exclamation}));
    EXPECT_EQ(box(events::SaveDirBusy{}), (Message{"Another Kestrim run is writing into this save directory.\n"
                                                   "Please wait until it has finished, then start again.",
                                                   "Kestrim Save Directory Busy", MessageIcon::Exclamation}));
}

TEST(RunMessages, TheSiteReportGivesTheSizeInKbAndNamesTheOutsideImages) {
    // The part that does not depend on the run; the size and the list of outside images follow it.
    const std::string compressed =
        "Your Site has been compressed.  All Images have had Height, Width and Alt attributes added.\n"
        "The total size of your site in compressed form is ";
    // Without outside images the text ends after the size, with no heading for an empty list.
    EXPECT_EQ(siteReportText(0, {}), compressed + "0 Kb.\n");
    EXPECT_EQ(siteReportText(2560, {}), compressed + "2 Kb.\n"); // half way rounds to even
    // 3584 bytes are 3.5 Kb and go up to the even 4, where 2560 are 2.5 and go down to 2.
    EXPECT_EQ(siteReportText(3584, {}), compressed + "4 Kb.\n");
    // 10300 / 1024 is 10.06, hence 10 Kb. Each image is followed by a comma, a space and a line
    // break, the last one included.
    EXPECT_EQ(siteReportText(10300, {"C:\\outside\\far.jpg", "C:\\outside\\near.gif"}),
              compressed + "10 Kb.\n\nHowever, some files could not be busted, because they are not in a "
                           "subdirectory of the directory where the index html file lives.  They are: \n\n" +
                  host("C:\\outside\\far.jpg") + ", \n" + host("C:\\outside\\near.gif") + ", \n");
    // The event carries the same bytes and paths as the call, so what this adds is the caption and
    // that both reach the text.
    EXPECT_EQ(box(events::SiteBusted{10300, {"C:\\outside\\far.jpg"}}),
              (Message{siteReportText(10300, {"C:\\outside\\far.jpg"}), "Kestrim Site Busted!"}));
}

TEST(RunMessages, TheErrorsBoxListsEachFailureOnItsLine) {
    RunFailures failures;
    failures.add(page, "the page could not be written");
    // A failure without a file has no name to put before it, so its line starts with the reason
    // and has no colon in front.
    failures.add("", "the run stopped: not enough memory");
    failures.add(page, "the page could not be written"); // once however often it recurs
    // Two lines for three additions, in the order they were first added, with a line break between
    // them and none after the last.
    EXPECT_EQ(runFailuresMessage(failures),
              (Message{host(page) + ": the page could not be written\nthe run stopped: not enough memory",
                       "Kestrim Errors", MessageIcon::Exclamation}));
}

TEST(RunMessages, WhatAPassMeets) {
    // The outside image is named by its file name alone, whereas the two events below show the
    // page's whole path.
    EXPECT_EQ(box(events::OutsideImage{"C:\\outside\\far.jpg"}),
              (Message{"The image far.jpg is not in a subdirectory of the current HTML directory."
                       "  Kestrim cannot bust this image.  You may wish to alter the location of "
                       "this image and rebust this project, or compress this image manually with "
                       "a third party graphics product.",
                       "Kestrim Filepath Error"}));
    EXPECT_EQ(box(events::ReferenceNotFound{"img/lola.gif", page}),
              (Message{"Cannot find the image img/lola.gif in the file " + host(page), "Kestrim Missing Image"}));
    EXPECT_EQ(box(events::PageNotAltered{page}), (Message{"Cannot alter " + host(page), "kestrim"}));
}

TEST(RunMessages, TheManualWalksBoxes) {
    EXPECT_EQ(box(events::NoImagesLeft{}), (Message{"No images left to bust!", "Kestrim No Images Left"}));
    // The same words as the refusal for a manual compression that was not chosen, though another
    // event asks for them.
    EXPECT_EQ(box(events::NoPreview{}), (Message{"Please Select a level of compression", "Kestrim Compression Level"}));
    EXPECT_EQ(box(events::PreviewLarger{}),
              (Message{"The compressed image is larger than the original, so the original is kept.",
                       "Kestrim Image Kept"}));
    // The file that stays comes first and the new name second; swapped, the box would tell the
    // user that the wrong file was kept.
    const std::string kept = "C:\\site\\images\\photoKS.jpg", target = "C:\\site\\SmallVersion\\images\\photoKS-1.jpg";
    EXPECT_EQ(box(events::UsersFileKept{kept, target}),
              (Message{"The file " + host(kept) +
                           " is already there and may be a file of your own, so it is kept and this image is saved "
                           "as " + host(target) + ".",
                       "Kestrim Image Kept"}));
    // The error number appears only in the caption, and the text names the file in host form.
    EXPECT_EQ(box(events::PictureNotLoaded{"C:\\site\\broken.jpg", 20008}),
              (Message{"An error occurred while loading " + host("C:\\site\\broken.jpg") +
                           ".  Please check the file format is GIF or JPG before trying again.",
                       "Error 20008", MessageIcon::Information}));
}

// The events that only move the window's own controls.
TEST(RunMessages, ProgressOfARunIsNoMessage) {
    // Compared without box(), because here the absence of a message is the expected result.
    EXPECT_EQ(messageFor(events::PassStarted{PassKind::LowSrc}), std::nullopt);
    EXPECT_EQ(messageFor(events::RowDropped{3, page}), std::nullopt);
    EXPECT_EQ(messageFor(events::SavedAs{"images/photoKS.jpg"}), std::nullopt);
}

TEST(RunMessages, AnOtherQualityIsAWholeNumberFrom1To100) {
    // Both ends of the range count, and leading zeros do no harm: 007 is 7.
    for (const char* text : {"1", "5", "65", "100", "007"})
        EXPECT_TRUE(isWholeQuality(text)) << text;
    // Each text breaks the rule in its own way: 0, 150 and 1000 are out of range, 7.5 is not
    // whole, and a sign or a leading space is refused even though a number follows.
    for (const char* text : {"abc", "0", "150", "", "7.5", "-5", "1000", " 5"})
        EXPECT_FALSE(isWholeQuality(text)) << text;
}

} // namespace
} // namespace kestrim

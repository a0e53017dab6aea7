/*
 * Pins down the exact text, caption and icon that run events and refused figures turn into. Events
 * go through messageFor by way of the helper messageOf, and refusalList cuts the fixed opening off
 * the absolute reference box so that a test can compare the list alone. The mark size and speed
 * tests call functions that return a refusal text, where an empty text means that the input is
 * accepted. The expected strings are literals, so a change of wording or line break in the
 * messages has to be made here as well.
 */
#include "ui/messages/RunMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The wording of what opening and listing a site tell: the window shows these boxes and the batch
// command prints the same texts.
namespace kestrim {
namespace {

// The double space after the first sentence and the CR LF pairs count too, since refusalList
// compares this head byte for byte.
const std::string refusalHead =
    "Kestrim Found an Absolute File Reference.  It cannot process HTML files that contain "
    "absolute file references.\r\n\r\nThe files that have been referenced absolutely are: "
    "\r\n\r\n";

// An event without a message fails the expectation, and an empty Message goes back instead, so the
// caller's own comparisons still run and no empty optional is read.
Message messageOf(const RunEvent& event) {
    const std::optional<Message> message = messageFor(event);
    EXPECT_TRUE(message.has_value());
    return message.value_or(Message{});
}

// Returns what follows refusalHead. A wrong head is reported here, and std::min keeps the start
// within a text shorter than the head, where substr would otherwise throw std::out_of_range.
std::string refusalList(const std::string& page, const std::vector<std::string>& references) {
    const std::string text = messageOf(events::AbsoluteReferences{page, references}).text;
    EXPECT_EQ(text.substr(0, refusalHead.size()), refusalHead);
    return text.substr(std::min(refusalHead.size(), text.size()));
}

TEST(ScanMessages, AnAbsoluteReferenceRefusalNamesEachReferenceInHostFormWithItsPage) {
    const Message message =
        messageOf(events::AbsoluteReferences{"C:\\site\\index.htm", {"C:\\site\\a.gif", "C:\\site\\b.htm"}});
    // Page and references lose the drive and get forward slashes: C:\site\a.gif becomes
    // /site/a.gif. CR LF stands between two entries but not after the last.
    EXPECT_EQ(message.text,
              refusalHead + "/site/a.gif (in /site/index.htm)\r\n/site/b.htm (in /site/index.htm)");
    EXPECT_EQ(message.caption, "Kestrim Cannot Process File");
    EXPECT_EQ(message.icon, MessageIcon::None);

    // an address met in running text, as the scan cut it
    EXPECT_EQ(
        refusalList("C:\\site\\pages\\usrgu060.htm", {"file:\\\\\\$DROOT\\java\\htmlpages\\Status.html,"}),
        "file:///$DROOT/java/htmlpages/Status.html, (in /site/pages/usrgu060.htm)");
}

// A page of thousands of addresses, or of one that runs on, still gives a box the user can read.
TEST(ScanMessages, AnAbsoluteReferenceRefusalStaysShort) {
    std::vector<std::string> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back("C:\\p" + std::to_string(i) + ".gif");
    const std::string list = refusalList("C:\\many.htm", many);
    EXPECT_LT(list.size(), 3000u);
    // The first 20 references, p0 to p19, are listed and the rest only counted: 5000 - 20 = 4980.
    EXPECT_NE(list.find("/p19.gif (in /many.htm)\r\nand 4980 more in the same page"), std::string::npos);
    EXPECT_EQ(list.find("/p20.gif"), std::string::npos);
    EXPECT_TRUE(list.ends_with("\r\nand 4980 more in the same page"));

    // at most 200 characters of each reference, and no character of several bytes cut in two
    EXPECT_EQ(refusalList("C:\\long.htm", {"file:\\\\\\" + std::string(100000, 'x')}),
              "file:///" + std::string(192, 'x') + "... (in /long.htm)");
    EXPECT_EQ(refusalList("C:\\long.htm", {std::string(199, 'x') + "\xC3\xA9" + "tail"}),
              std::string(199, 'x') + "... (in /long.htm)");
    // A reference of exactly 200 characters is shown whole, without the dots.
    EXPECT_EQ(refusalList("C:\\long.htm", {std::string(200, 'x')}),
              std::string(200, 'x') + " (in /long.htm)");
    // With 20 references none is left over, so no line with a count follows.
    EXPECT_EQ(refusalList("C:\\many.htm", std::vector<std::string>(20, "C:\\a.gif")).find("more"),
              std::string::npos);
}

TEST(ScanMessages, PagesThatCannotBeReadAndMissingPictures) {
    const Message tooLarge = messageOf(events::PageTooLarge{"C:\\site\\huge.htm"});
    EXPECT_EQ(tooLarge.text,
              "The page /site/huge.htm is larger than 64 MB, so Kestrim does not read it: nothing it "
              "refers to is listed, and it is not rewritten.");
    EXPECT_EQ(tooLarge.caption, "Open File Error");

    const Message notOpened = messageOf(events::PageNotOpened{"C:\\site\\missing.htm"});
    EXPECT_EQ(notOpened.text, "Cannot Open/site/missing.htm");
    EXPECT_EQ(notOpened.caption, "Open File Error");

    // the listing names the file as it lists it, in host form already
    const Message missing = messageOf(events::ImageMissing{"D:\\x.gif"});
    EXPECT_EQ(missing.text, "The image D:\\x.gif does not exist!");
    EXPECT_EQ(missing.caption, "Image Does not exist");

    const Message nothing = messageOf(events::NothingOverMark{});
    EXPECT_EQ(nothing.text, "There are no images in the selected HTML file(s) that are over the mark size.");
    EXPECT_EQ(nothing.caption, "No Images to Bust.");
}

// Three refusals are told apart: no number, not over zero, and over 32767. Spaces around the
// figure and a comma as decimal sign are accepted, as " 62,5 " shows.
TEST(ScanMessages, MarkSizeRefusals) {
    const struct {
        const char* mark;
        const char* refusal;
    } cases[] = {
        {"0", "The filter size must be greater than zero."},
        {"-5", "The filter size must be greater than zero."},
        {"abc", "The filter size must be a number of Kb, such as 30 or 62.5."},
        {"", "The filter size must be a number of Kb, such as 30 or 62.5."},
        {"30kb", "The filter size must be a number of Kb, such as 30 or 62.5."},
        {"62.5.1", "The filter size must be a number of Kb, such as 30 or 62.5."},
        {"40000", "The filter size must be no more than 32767 Kb."},
        {"30", ""},
        {" 62,5 ", ""},
        {"32767", ""},
        {"0.4", ""}, // over zero, though it rounds to no Kb at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(markSizeRefusal(c.mark), c.refusal) << c.mark;
}

TEST(ScanMessages, SpeedRefusals) {
    const std::string refusal =
        "The speed must be a number of kilobits per second greater than zero, such as 28.8.";
    for (const char* speed : {"abc", "0", "-28.8", "28.8kbit", ""})
        EXPECT_EQ(speedRefusal(speed), refusal) << speed;
    // As with the mark size, a decimal comma and surrounding spaces pass.
    for (const char* speed : {"28.8", "28,8", " 14.4 ", "0.1"})
        EXPECT_EQ(speedRefusal(speed), "") << speed;

    // The box takes the refusal text over unchanged and adds caption and icon.
    const Message box = figureRefusalMessage(refusal);
    EXPECT_EQ(box, (Message{refusal, "Kestrim", MessageIcon::Information}));
}

} // namespace
} // namespace kestrim

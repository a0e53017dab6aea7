#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "ui/chooser/DirectoryChooserModel.h"
#include "ui/chooser/DirectoryConflicts.h"
#include "ui/help/Help.h"
#include "ui/messages/RestoreMessages.h"
#include "ui/messages/RunMessages.h"
#include "ui/options/OptionsWindowModel.h"

#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace kestrim::test {
namespace {

std::string helpSource() {
    std::ifstream file(KESTRIM_HELP_SOURCE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The help's table of messages, from its heading on.
std::string messagesTable() {
    const std::string help = helpSource();
    const std::size_t messages = help.find("<a name=\"messages\">");
    return messages == std::string::npos ? std::string() : help.substr(messages);
}

// The captions of the boxes a user meets most, each of which the help explains.
const char* const knownCaptions[] = {"Open File Error",
                                     "Kestrim Cannot Process File",
                                     "Image Does not exist",
                                     "No Images to Bust.",
                                     "Kestrim Compression Level",
                                     "Kestrim Image Replacement",
                                     "Kestrim Missing Image Option",
                                     "Kestrim Save Directory",
                                     "Kestrim Invalid Save Drive",
                                     "Kestrim Site Busy",
                                     "Kestrim Filepath Error",
                                     "Kestrim Missing Image",
                                     "Kestrim Image Kept",
                                     "Kestrim No Images Left",
                                     "Kestrim Site Busted!",
                                     "Kestrim Errors",
                                     "Choose Another Save Directory",
                                     "Choose Another Open Directory",
                                     "Choose Another Directory",
                                     "Save/Open directory conflict",
                                     "No Update",
                                     "No Update Performed",
                                     "Kestrim Help",
                                     "Kestrim Restore Originals"};

// The help's table of messages names every caption a box of the program can show, so that a user
// who meets a box finds what it means and what to do.
TEST(HelpMessages, EveryCaptionOfTheProgramsBoxesIsExplained) {
    const std::string table = messagesTable();
    ASSERT_FALSE(table.empty());
    for (const char* caption : knownCaptions)
        EXPECT_NE(table.find("\"" + std::string(caption) + "\""), std::string::npos) << caption;
}

// The captions as the help writes them: a box without one shows the program's name, and the
// loading errors' captions end in a number that the help leaves out.
void addCaption(std::set<std::string>& captions, std::string caption) {
    if (caption.empty())
        caption = "kestrim";
    if (caption.rfind("Error ", 0) == 0)
        caption = "Error";
    captions.insert(caption);
}

template <std::size_t... I>
void addEventCaptions(std::set<std::string>& captions, std::index_sequence<I...>) {
    const auto add = [&](const std::optional<Message>& message) {
        if (message)
            addCaption(captions, message->caption);
    };
    (add(messageFor(RunEvent{std::in_place_index<I>})), ...);
}

// Each value of an enumeration that words a box, from `first` until the wording has no caption:
// the wordings give none for a value they do not know.
template <typename Enum, typename Caption>
void addEnumCaptions(std::set<std::string>& captions, int first, Caption captionOf) {
    for (int value = first;; ++value) {
        const std::string caption = captionOf(static_cast<Enum>(value));
        if (caption.empty())
            return;
        addCaption(captions, caption);
    }
}

// Every caption the program words, taken from the places that word them: every run event, every
// start and save directory refusal, the directory conflicts, and the boxes of the secondary
// windows and the help.
std::set<std::string> programCaptions() {
    std::set<std::string> captions;
    addEventCaptions(captions, std::make_index_sequence<std::variant_size_v<RunEvent>>{});
    addEnumCaptions<events::StartRefusal>(
        captions, 0, [](events::StartRefusal r) { return messageFor(events::StartRefused{r})->caption; });
    addEnumCaptions<events::SaveDirProblem>(captions, 0, [](events::SaveDirProblem p) {
        return messageFor(events::SaveDirRefused{p, "/out"})->caption;
    });
    addCaption(captions, runFailuresMessage({}).caption);
    addCaption(captions, figureRefusalMessage(markSizeRefusal("x")).caption);
    addCaption(captions, noBackupsMessage().caption);
    addCaption(captions, changedPagesQuestion({}).caption);
    addCaption(captions, restoreSummaryMessage({}).caption);

    ScriptedDesktop desktop;
    addEnumCaptions<DirectoryConflict>(captions, 1, [&](DirectoryConflict conflict) {
        desktop.messages.clear();
        showConflict(desktop, conflict);
        return desktop.messages.at(0).caption;
    });
    desktop.messages.clear();
    openHelpContents(desktop, "");
    DirectoryChooserModel chooser({desktop, [] { return std::string(); }, [] { return std::string(); },
                                   [](const std::string&) {}, [] {}, [](const std::string&) {}});
    for (const ChooserMode mode : {ChooserMode::SaveDirectory, ChooserMode::OpenDirectory}) {
        chooser.open(mode);
        chooser.okClick(); // no directory reached
    }
    TempDir dir;
    platform::appPaths().settingsPath = dir.path("Kestrim.ini");
    platform::writeSetting("General", "HTMLDir", "/web");
    OptionsWindowModel options({desktop, [] {}, [] {}, [](CrawlScope) {}});
    options.show();
    options.defaultDirChange("");
    options.okClick(); // the default directory is missing
    platform::appPaths() = platform::AppPaths{};
    for (const RecordedMessage& message : desktop.messages)
        addCaption(captions, message.caption);
    return captions;
}

TEST(HelpMessages, EveryCaptionTheProgramWordsIsExplained) {
    const std::string table = messagesTable();
    ASSERT_FALSE(table.empty());
    const std::set<std::string> captions = programCaptions();
    for (const char* caption : knownCaptions) // the search reaches every place that words a box
        EXPECT_TRUE(captions.contains(caption)) << caption;
    for (const std::string& caption : captions)
        EXPECT_NE(table.find("\"" + caption + "\""), std::string::npos) << caption;
}

} // namespace
} // namespace kestrim::test

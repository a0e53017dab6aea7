/*
 * Checks when held message boxes reach the user and how they are merged. Each test puts a
 * MessageGroups in front of a ScriptedDesktop, which records the boxes really shown, and compares
 * that record with the expected ones. While a MessageGroup lives, boxes are held and joined;
 * another caption or icon, a question to the user or the end of the outermost group brings them
 * out.
 */
#include "ui/common/MessageGroups.h"

#include "tests/support/ScriptedDesktop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kestrim {
namespace {

struct Box {
    const char* caption;
    const char* text;
    MessageIcon icon = MessageIcon::None;
};

struct Shown {
    std::string caption;
    std::string text;
    bool operator==(const Shown&) const = default;
};

// Leaves the icon out, so a difference of icon shows up only as a separate box.
std::vector<Shown> shownBy(const test::ScriptedDesktop& desktop) {
    std::vector<Shown> shown;
    for (const auto& m : desktop.messages)
        shown.push_back({m.caption, m.text});
    return shown;
}

TEST(MessageGroups, BoxesOfOneCaptionInARowBecomeOneBoxWithTheirTextsInOrder) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        std::vector<Shown> shown;
    } const cases[] = {
        {"one alone", {{"Missing", "a"}}, {{"Missing", "a"}}},
        {"a row", {{"Missing", "a"}, {"Missing", "b"}, {"Missing", "c"}}, {{"Missing", "a\nb\nc"}}},
        {"broken by another caption",
         {{"Missing", "a"}, {"Missing", "b"}, {"Filepath", "c"}, {"Missing", "d"}},
         {{"Missing", "a\nb"}, {"Filepath", "c"}, {"Missing", "d"}}},
        {"two-line texts and empty ones kept as they are",
         {{"Missing", "one\ntwo"}, {"Missing", ""}, {"Missing", "three"}},
         {{"Missing", "one\ntwo\n\nthree"}}},
        {"another icon",
         {{"Kestrim", "a"}, {"Kestrim", "b", MessageIcon::Exclamation}},
         {{"Kestrim", "a"}, {"Kestrim", "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDesktop desktop;
        MessageGroups groups(desktop);
        {
            // The inner scope matters: end() is called by hand and the destructor runs after it,
            // so the comparison below also proves that the second ending shows nothing twice.
            MessageGroup group(groups);
            for (const Box& box : c.boxes)
                groups.messageBox(box.text, box.caption, box.icon);
            group.end();
        }
        EXPECT_EQ(shownBy(desktop), c.shown);
    }
}

TEST(MessageGroups, OutsideAGroupEveryBoxShowsAtOnce) {
    test::ScriptedDesktop desktop;
    MessageGroups groups(desktop);
    groups.messageBox("a", "Missing");
    // Counted between the two calls, because the final list alone could not tell an immediate box
    // from a delayed one.
    EXPECT_EQ(desktop.messages.size(), 1u);
    groups.messageBox("b", "Missing");
    EXPECT_EQ(shownBy(desktop), (std::vector<Shown>{{"Missing", "a"}, {"Missing", "b"}}));
}

TEST(MessageGroups, HeldBoxesShowBeforeTheUserIsAskedAnythingAndAtTheOutermostEnd) {
    test::ScriptedDesktop desktop;
    MessageGroups groups(desktop);
    {
        const MessageGroup run(groups);
        groups.messageBox("a", "Missing");
        groups.chooseOpenFile({});
        // "a" had to come out before the file question, or the user would answer without having
        // seen it.
        EXPECT_EQ(desktop.messages.size(), 1u);
        groups.messageBox("b", "Missing");
        {
            const MessageGroup inner(groups);
            groups.messageBox("c", "Missing");
        }
        // Leaving the inner group shows nothing: "b" and "c" are both still held by the outer one.
        EXPECT_EQ(desktop.messages.size(), 1u);
    }
    EXPECT_EQ(shownBy(desktop), (std::vector<Shown>{{"Missing", "a"}, {"Missing", "b\nc"}}));
}

TEST(MessageGroups, AGroupLeftByAnExceptionStillShowsWhatItHeld) {
    test::ScriptedDesktop desktop;
    MessageGroups groups(desktop);
    try {
        // Unwinding destroys the group before the handler is entered, so its destructor is what
        // shows "a".
        const MessageGroup run(groups);
        groups.messageBox("a", "Missing");
        throw std::runtime_error("out");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(shownBy(desktop), (std::vector<Shown>{{"Missing", "a"}}));
    groups.messageBox("b", "Missing"); // the group is over
    EXPECT_EQ(desktop.messages.size(), 2u);
}

} // namespace
} // namespace kestrim

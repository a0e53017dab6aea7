/*
 * Runs parseCommandLine over a table of argument lists, with /home/ann as the base directory, and
 * checks which action comes out and which path or problem text goes with it. Relative paths are
 * joined to the base and file URIs are decoded to plain paths. A second test pins the usage and
 * version texts.
 */
#include "ui/program/CommandLine.h"

#include <gtest/gtest.h>

namespace kestrim {
namespace {

using Action = CommandLine::Action;

struct Case {
    std::vector<std::string> args;
    Action action;
    std::string path; // for Run; for Fail, a piece of the problem text
};

// The rows also fix what wins. --version after an unknown option still gives Version, while the
// unknown option alone fails. After "--" even --help is a path. In the row with offscreen, that
// word is taken as the value of -platform and not as a second PATH. From /home/ann,
// ../web/./index.htm comes out as /home/web/index.htm.
TEST(CommandLineTest, ReadsPathsUrisAndOptions) {
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{"/srv/site/index.htm"}, Action::Run, "/srv/site/index.htm"},
        {{"site/index.htm"}, Action::Run, "/home/ann/site/index.htm"},
        {{"../web/./index.htm"}, Action::Run, "/home/web/index.htm"},
        {{"file:///srv/My%20Site/index.htm"}, Action::Run, "/srv/My Site/index.htm"},
        {{"FILE://localhost/srv/a%25b.htm"}, Action::Run, "/srv/a%b.htm"},
        {{"file:/srv/index.htm"}, Action::Run, "/srv/index.htm"},
        {{"file:///srv/index.htm#top"}, Action::Run, "/srv/index.htm"},
        {{"--", "--help"}, Action::Run, "/home/ann/--help"},
        {{"-platform", "offscreen", "-reverse", "-style=fusion", "index.htm"}, Action::Run, "/home/ann/index.htm"},
        {{"--help"}, Action::Help, ""},
        {{"-h", "index.htm"}, Action::Help, ""},
        {{"--bogus", "--version"}, Action::Version, ""},
        {{"--bogus"}, Action::Fail, "unknown option --bogus"},
        {{"-x", "index.htm"}, Action::Fail, "unknown option -x"},
        {{"a.htm", "b.htm"}, Action::Fail, "one PATH at most"},
        {{""}, Action::Fail, "empty PATH"},
        {{"file://server/share/index.htm"}, Action::Fail, "another computer"},
        {{"file:///srv/bad%zz.htm"}, Action::Fail, "not a file URI"},
        {{"file:///srv/nul%00.htm"}, Action::Fail, "not a file URI"},
        {{"file:relative.htm"}, Action::Fail, "not a file URI"},
        {{"https://example.org/index.htm"}, Action::Fail, "only files on this computer"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args, "/home/ann");
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == Action::Fail) {
            // Only a piece of the problem text has to match. A failure carries no path, and any
            // other action carries no problem.
            EXPECT_NE(line.problem.find(c.path), std::string::npos) << shown << ": " << line.problem;
            EXPECT_EQ(line.path, "") << shown;
        } else {
            EXPECT_EQ(line.path, c.path) << shown;
            EXPECT_EQ(line.problem, "") << shown;
        }
    }
}

TEST(CommandLineTest, HelpAndVersionTexts) {
    // rfind with position 0 can match only at the very start, so 0 means that the text begins with
    // this line.
    EXPECT_EQ(usageText().rfind("Usage: kestrim [PATH]\n", 0), 0u);
    EXPECT_EQ(versionText(), "kestrim " KESTRIM_VERSION "\n");
}

} // namespace
} // namespace kestrim
